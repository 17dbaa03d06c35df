#include "keys/macro_file.h"

#include <string_view>
#include <utility>

#include "store/datastore.h"
#include "tool/markup.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

// ---- layout --------------------------------------------------------------

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::string_view kRoot = "macro";
// Single-macro layout.
constexpr std::string_view kInfo = "macroinfo";
constexpr std::string_view kItems = "macroitems";
// All-macros layout.
constexpr std::string_view kMacroItem = "macro_item";
constexpr std::string_view kRecordItem = "record_item";
// One macro record, in either layout.
constexpr std::string_view kRecord = "item";

// The macro's attributes in the order written: its name, then these numbers.
// The file's "macro_type" is the store's play_type.
constexpr std::string_view kMacroName = "macro_name";
struct MacroNumber {
    std::string_view attribute;
    int MacroInfo::*field;
};
constexpr MacroNumber kMacroNumbers[] = {
    {"macro_type", &MacroInfo::play_type},
    {"play_times", &MacroInfo::play_times},
    {"delay_type", &MacroInfo::delay_type},
    {"delay_time", &MacroInfo::delay_time},
};

// A record's attributes in the order written: its text, then these numbers.
// "timestamp" is the record's stamp, which the store keeps as delay_time.
constexpr std::string_view kRecordDesc = "desc";
struct RecordNumber {
    std::string_view attribute;
    int MacroRecord::*field;
};
constexpr RecordNumber kRecordNumbers[] = {
    {"index", &MacroRecord::record_index},
    {"type", &MacroRecord::type},
    {"value", &MacroRecord::value},
    {"timestamp", &MacroRecord::delay_time},
};

// ---- writing -------------------------------------------------------------

// A new document with its declaration and root; the cursor inside the root.
void StartDocument(Markup& doc) {
    doc.SetText(kDeclaration);
    doc.AppendElement(kRoot);
    doc.EnterElement();
}

// On the current element.
void WriteMacroAttributes(Markup& doc, const std::string& name, const MacroInfo& macro) {
    doc.SetAttribute(kMacroName, name);
    for (const MacroNumber& number : kMacroNumbers) {
        doc.SetAttribute(number.attribute, FormatDecimal(macro.*number.field));
    }
}

// As children of the current element, which stays current.
void WriteRecords(Markup& doc, const std::vector<MacroRecord>& records) {
    doc.EnterElement();
    for (const MacroRecord& record : records) {
        doc.AppendElement(kRecord);
        doc.SetAttribute(kRecordDesc, record.desc);
        for (const RecordNumber& number : kRecordNumbers) {
            doc.SetAttribute(number.attribute, FormatDecimal(record.*number.field));
        }
    }
    doc.LeaveElement();
}

// ---- reading -------------------------------------------------------------

// Loads the file and enters its root; false when there is nothing to read.
bool OpenDocument(Markup& doc, const std::filesystem::path& path) {
    return doc.LoadFile(path) && doc.FindNext(kRoot) && doc.EnterElement();
}

// From the current element; without one every attribute reads as empty.
MacroInfo ReadMacroAttributes(const Markup& doc) {
    MacroInfo macro;
    macro.name = doc.GetAttribute(kMacroName);
    for (const MacroNumber& number : kMacroNumbers) {
        macro.*number.field = ParseDecimal(doc.GetAttribute(number.attribute));
    }
    return macro;
}

MacroRecord ReadRecord(const Markup& doc, int macro_id) {
    MacroRecord record;
    record.macro_id = macro_id;
    record.desc = doc.GetAttribute(kRecordDesc);
    for (const RecordNumber& number : kRecordNumbers) {
        record.*number.field = ParseDecimal(doc.GetAttribute(number.attribute));
    }
    return record;
}

// Creates the macro; on success `macro` carries its new id.
bool AddMacro(DataStore& store, MacroInfo& macro) {
    macro.macro_id = store.AddMacro(macro.name, macro.play_type, macro.play_times,
                                    macro.delay_type, macro.delay_time);
    return macro.macro_id > 0;
}

// Adds the records held by the current element, in document order; that
// element stays current.
void AddRecords(DataStore& store, Markup& doc, int macro_id) {
    doc.EnterElement();
    while (doc.FindNext(kRecord)) {
        const MacroRecord record = ReadRecord(doc, macro_id);
        store.AddMacroRecord(macro_id, record.type, record.record_index, record.desc,
                             record.value, record.delay_time);
    }
    doc.LeaveElement();
}

// A commit that fails takes the whole import back, so nothing was added.
std::vector<MacroInfo> Finish(SQLiteAutoTransaction& transaction, std::vector<MacroInfo> added) {
    if (!transaction.CommitOrRollBack()) return {};
    return added;
}

}  // namespace

bool ExportMacro(DataStore& store, int macro_id, const std::string& displayed_name,
                 const std::filesystem::path& path) {
    MacroInfo macro;
    std::vector<MacroRecord> records;
    {
        const auto hold = store.Lock();
        if (!store.GetMacro(macro_id, macro)) {
            return false;
        }
        store.ListMacroRecords(macro_id, records);
    }
    Markup doc;
    StartDocument(doc);
    doc.AppendElement(kInfo);
    WriteMacroAttributes(doc, displayed_name, macro);
    doc.AppendElement(kItems);
    WriteRecords(doc, records);
    return doc.SaveFile(path);
}

bool ExportAllMacros(DataStore& store, const std::filesystem::path& path) {
    Markup doc;
    StartDocument(doc);
    const auto hold = store.Lock();
    std::vector<MacroInfo> macros;
    store.ListMacros(macros);
    std::vector<MacroRecord> records;
    for (const MacroInfo& macro : macros) {
        doc.AppendElement(kMacroItem);
        WriteMacroAttributes(doc, macro.name, macro);
        if (store.ListMacroRecords(macro.macro_id, records) > 0) {
            doc.EnterElement();
            doc.AppendElement(kRecordItem);
            WriteRecords(doc, records);
            doc.LeaveElement();
        }
    }
    return doc.SaveFile(path);
}

std::vector<MacroInfo> ImportMacro(DataStore& store, const std::filesystem::path& path) {
    Markup doc;
    if (!OpenDocument(doc, path)) {
        return {};
    }
    const auto hold = store.Lock();
    SQLiteAutoTransaction transaction(&store);
    std::vector<MacroInfo> added;
    // Without "macroinfo" the cursor stays before the first element: the
    // macro gets empty values, and "macroitems" is still searched from there.
    doc.FindNext(kInfo);
    MacroInfo macro = ReadMacroAttributes(doc);
    if (AddMacro(store, macro)) {
        if (doc.FindNext(kItems)) {
            AddRecords(store, doc, macro.macro_id);
        }
        added.push_back(macro);
    }
    return Finish(transaction, std::move(added));
}

std::vector<MacroInfo> ImportAllMacros(DataStore& store, const std::filesystem::path& path) {
    Markup doc;
    if (!OpenDocument(doc, path)) {
        return {};
    }
    const auto hold = store.Lock();
    SQLiteAutoTransaction transaction(&store);
    std::vector<MacroInfo> added;
    while (doc.FindNext(kMacroItem)) {
        MacroInfo macro = ReadMacroAttributes(doc);
        if (!AddMacro(store, macro)) {
            continue;
        }
        doc.EnterElement();
        if (doc.FindNext(kRecordItem)) {
            AddRecords(store, doc, macro.macro_id);
        }
        doc.LeaveElement();
        added.push_back(macro);
    }
    return Finish(transaction, std::move(added));
}

}  // namespace vantrel
