// Commands that only touch the store or files; they run while another
// program holds the mouse.
#include <chrono>
#include <cstdint>

#include "cli/command_support.h"
#include "commands/button_rows.h"
#include "keys/display_text.h"
#include "keys/macro_encoding.h"
#include "keys/macro_file.h"
#include "keys/profile_file.h"

namespace vantrel {

namespace {

// Shared by the macro list and the import report, so both print a macro as the same object: a
// numeric id and a quoted name.
std::string MacroJson(const MacroInfo& macro) {
    return JsonObject({JsonField("id", std::to_string(macro.macro_id)), JsonField("name", JsonQuoted(macro.name))});
}

// Milliseconds from the steady clock, cut to 32 bits, so the value wraps about every 49.7 days and
// is not wall-clock time. It only stamps new macro records.
std::uint32_t MillisecondTick() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Both a bad number and an unknown id are reported here, so callers only return the failure
// status.
bool FindMacro(CliContext& cli, const std::string& text, MacroInfo& macro) {
    int id = 0;
    if (!NumberArgument(cli, text, "macro id", id)) return false;
    if (!cli.Store().GetMacro(id, macro)) {
        cli.Fail(kExitFailure, "There is no macro " + text + ".");
        return false;
    }
    return true;
}

int ReportImported(CliContext& cli, const std::vector<MacroInfo>& added) {
    // An import that added nothing counts as a failure even if the file could be read.
    if (added.empty()) return cli.Fail(kExitFailure, "The file holds no macro that could be imported.");
    std::string text;
    std::vector<std::string> items;
    for (const MacroInfo& macro : added) {
        text += std::to_string(macro.macro_id) + "\t" + macro.name + "\n";
        items.push_back(MacroJson(macro));
    }
    return Print(cli, text, JsonObject({JsonField("imported", JsonArray(items))}));
}

}  // namespace

int CmdProfiles(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "profiles")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    std::vector<ProfileRecord> profiles;
    // The return value is not checked, so a store with no profiles prints empty text and an empty
    // array.
    cli.Store().ListProfiles(profiles);
    std::string text;
    std::vector<std::string> items;
    for (const ProfileRecord& profile : profiles) {
        // The row matching cli.Profile() gets "* " and the rest get two spaces, so the ids line up
        // in one column.
        const bool active = profile.profile == cli.Profile();
        text += std::string(active ? "* " : "  ") + std::to_string(profile.profile) + "\t" + profile.name + "\n";
        items.push_back(JsonObject({JsonField("id", std::to_string(profile.profile)),
                                    JsonField("name", JsonQuoted(profile.name)),
                                    JsonField("active", active ? "true" : "false")}));
    }
    return Print(cli, text, JsonObject({JsonField("profiles", JsonArray(items))}));
}

int CmdProfileExport(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "profile export FILE")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    // Exports the active profile under its name, with the light page of the model in use.
    if (!ExportProfile(cli.Store(), cli.Profile(), cli.ProfileName(), cli.ModelDescriptor().light_page, args[0])) {
        return cli.Fail(kExitFailure, "The profile could not be written to " + args[0] + ".");
    }
    return Print(cli, "Exported profile " + std::to_string(cli.Profile()) + " to " + args[0] + "\n",
                 JsonObject({JsonField("profile", std::to_string(cli.Profile())),
                             JsonField("file", JsonQuoted(args[0]))}));
}

int CmdGet(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "get KEY")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    std::string value;
    // The value is read from the store for the active profile; the mouse is not asked.
    if (!cli.Store().GetSetting(cli.Profile(), args[0], value)) {
        return cli.Fail(kExitFailure, "The profile has no setting " + args[0] + ".");
    }
    return Print(cli, value + "\n",
                 JsonObject({JsonField("key", JsonQuoted(args[0])), JsonField("value", JsonQuoted(value))}));
}

int CmdKeyList(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "key list")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    std::string text;
    std::vector<std::string> items;
    // Only the JSON output carries the assigned flag.
    for (const ButtonRow& row : ButtonRows(cli.Store(), cli.Profile(), cli.ModelDescriptor(), cli.Texts())) {
        text += std::to_string(row.key_code) + "\t" + row.name + "\t" + row.function + "\n";
        items.push_back(JsonObject({JsonField("key_code", std::to_string(row.key_code)),
                                    JsonField("name", JsonQuoted(row.name)), JsonField("function", JsonQuoted(row.function)),
                                    JsonField("assigned", row.assigned ? "true" : "false")}));
    }
    return Print(cli, text, JsonObject({JsonField("keys", JsonArray(items))}));
}

int CmdMacroList(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "macro list")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    std::vector<MacroInfo> macros;
    cli.Store().ListMacros(macros);
    std::string text;
    std::vector<std::string> items;
    for (const MacroInfo& macro : macros) {
        text += std::to_string(macro.macro_id) + "\t" + macro.name + "\n";
        items.push_back(MacroJson(macro));
    }
    return Print(cli, text, JsonObject({JsonField("macros", JsonArray(items))}));
}

int CmdMacroShow(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "macro show ID")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    MacroInfo macro;
    if (!FindMacro(cli, args[0], macro)) return kExitFailure;
    std::vector<MacroRecord> records;
    cli.Store().ListMacroRecords(macro.macro_id, records);
    // A header line with id and name, then one indented line per record with index, type, value
    // and description, in the order ListMacroRecords returns them.
    std::string text = std::to_string(macro.macro_id) + "\t" + macro.name + "\n";
    std::vector<std::string> items;
    for (const MacroRecord& record : records) {
        text += "  " + std::to_string(record.record_index) + "\t" + std::to_string(record.type) + "\t" +
                std::to_string(record.value) + "\t" + record.desc + "\n";
        items.push_back(JsonObject({JsonField("index", std::to_string(record.record_index)),
                                    JsonField("type", std::to_string(record.type)),
                                    JsonField("value", std::to_string(record.value)),
                                    JsonField("desc", JsonQuoted(record.desc))}));
    }
    return Print(cli, text,
                 JsonObject({JsonField("id", std::to_string(macro.macro_id)),
                             JsonField("name", JsonQuoted(macro.name)), JsonField("records", JsonArray(items))}));
}

int CmdMacroNew(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "macro new NAME")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    // A result of zero or less means the macro was not stored. The name is passed on unchecked, so
    // duplicates are up to AddMacro.
    const int id = cli.Store().AddMacro(args[0]);
    if (id <= 0) return cli.Fail(kExitFailure, "The macro could not be stored.");
    return Print(cli, std::to_string(id) + "\n", JsonObject({JsonField("id", std::to_string(id))}));
}

int CmdMacroAddRecord(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 3, 3, "macro add-record ID TYPE VALUE")) return kExitUsage;
    int type = 0;
    int value = 0;
    if (!NumberArgument(cli, args[1], "record type", type) || !NumberArgument(cli, args[2], "record value", value)) {
        return kExitUsage;
    }
    // The type must lie between MacroRecordType::Delay and ButtonUp inclusive. It is checked
    // before the store is opened, so a bad type is a usage error with nothing read.
    if (type < static_cast<int>(MacroRecordType::Delay) || type > static_cast<int>(MacroRecordType::ButtonUp)) {
        return cli.Usage("The record type must be 1 (delay) to 5 (button up).");
    }
    if (const int status = cli.OpenStore()) return status;
    MacroInfo macro;
    if (!FindMacro(cli, args[0], macro)) return kExitFailure;
    std::vector<MacroRecord> records;
    // Whatever ListMacroRecords returns becomes the new record's index, which is also the index
    // printed.
    const int index = cli.Store().ListMacroRecords(macro.macro_id, records);
    // The 32-bit tick is cast to int, so its value follows the tick and carries no calendar
    // meaning.
    const int stamp = static_cast<int>(MillisecondTick());
    // The description is computed once, then both stored with the record and printed.
    const std::string desc = RecordDesc(type, value);
    const int id = cli.Store().AddMacroRecord(macro.macro_id, type, index, desc, value, stamp);
    if (id <= 0) return cli.Fail(kExitFailure, "The macro record could not be stored.");
    return Print(cli, std::to_string(index) + "\t" + desc + "\n",
                 JsonObject({JsonField("macro", std::to_string(macro.macro_id)),
                             JsonField("index", std::to_string(index)), JsonField("desc", JsonQuoted(desc))}));
}

int CmdMacroExport(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 2, 2, "macro export ID FILE")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    MacroInfo macro;
    if (!FindMacro(cli, args[0], macro)) return kExitFailure;
    // The name written to the file goes through MacroListName with the current texts rather than
    // being the stored name as is.
    if (!ExportMacro(cli.Store(), macro.macro_id, MacroListName(macro.name, cli.Texts()), args[1])) {
        return cli.Fail(kExitFailure, "The macro could not be written to " + args[1] + ".");
    }
    return Print(cli, "Exported macro " + args[0] + " to " + args[1] + "\n",
                 JsonObject({JsonField("macro", std::to_string(macro.macro_id)),
                             JsonField("file", JsonQuoted(args[1]))}));
}

int CmdMacroExportAll(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "macro export-all FILE")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    // Writes every stored macro to one file; the exit status is the only sign of failure.
    if (!ExportAllMacros(cli.Store(), args[0])) {
        return cli.Fail(kExitFailure, "The macros could not be written to " + args[0] + ".");
    }
    return Print(cli, "Exported every macro to " + args[0] + "\n", JsonObject({JsonField("file", JsonQuoted(args[0]))}));
}

int CmdMacroImport(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "macro import FILE")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    // ImportMacro and ImportAllMacros both return the macros they added, so one report serves
    // both.
    return ReportImported(cli, ImportMacro(cli.Store(), args[0]));
}

int CmdMacroImportAll(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "macro import-all FILE")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    // An empty list from the import, including one from a file that could not be read, ends in the
    // same failure sentence.
    return ReportImported(cli, ImportAllMacros(cli.Store(), args[0]));
}

}  // namespace vantrel
