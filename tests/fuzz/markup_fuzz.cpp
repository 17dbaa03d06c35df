// Feeds arbitrary bytes to the XML reader, walks everything it built, writes
// the document out and reads that again. Writing a document that has been
// read back must give the same text: the writer's output is the one form the
// reader has to keep exactly.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tool/markup.h"

namespace {

// Element names the walk looks for: those most inputs of a few bytes can
// spell, and those the program's own files use.
constexpr std::string_view kNames[] = {"a", "b", "e", "root", "item", "key", "x", ""};
constexpr std::string_view kAttributes[] = {"a", "b", "n", "name", "value", ""};

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Puts the cursor back before the first element of its level.
void Rewind(vantrel::Markup& doc, std::size_t depth) {
    if (depth == 1) {
        doc.ResetPos();
    } else {
        Check(doc.LeaveElement() && doc.EnterElement());
    }
}

// Visits every element that one of kNames reaches, level by level, without
// recursion; the cursor's depth is bounded by the document's.
void WalkAll(vantrel::Markup& doc) {
    std::vector<std::size_t> name_index{0};
    doc.ResetPos();
    while (!name_index.empty()) {
        if (name_index.back() == std::size(kNames)) {
            name_index.pop_back();
            if (!name_index.empty()) {
                Check(doc.LeaveElement());
            }
            continue;
        }
        const std::string_view name = kNames[name_index.back()];
        if (!doc.FindNext(name)) {
            ++name_index.back();
            Rewind(doc, name_index.size());
            continue;
        }
        Check(doc.GetTagName() == name);
        for (const std::string_view attribute : kAttributes) {
            (void)doc.GetAttribute(attribute);
        }
        Check(doc.EnterElement());
        Check(doc.GetTagName().empty() && doc.GetAttribute("a").empty());
        name_index.push_back(0);
    }
    Check(!doc.LeaveElement());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vantrel::Markup doc;
    const bool well_formed = doc.SetText(input);
    WalkAll(doc);
    const std::string written = doc.GetDoc();

    vantrel::Markup again;
    const bool again_well_formed = again.SetText(written);
    Check(!well_formed || again_well_formed);
    WalkAll(again);
    Check(again.GetDoc() == written);

    // Building on a parsed document keeps it writable and readable.
    again.ResetPos();
    if (again.FindNext("a") || again.FindNext("root")) {
        Check(again.SetAttribute("fz", input.substr(0, 16)));
        if (again.EnterElement() && again.AppendElement("added")) {
            Check(again.SetAttribute("v", "<&>'\""));
        }
    }
    vantrel::Markup third;
    third.SetText(again.GetDoc());
    Check(third.GetDoc() == again.GetDoc());
    return 0;
}
