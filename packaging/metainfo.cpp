/*
 * Builds AppStream modalias entries from USB ids and splices them into a metadata template in
 * place of a marker line.
 */
#include "metainfo.h"

#include <cstdio>

namespace vantrel {

namespace {

constexpr const char* kPlaceholder = "<!-- the catalogue's mice -->";
constexpr const char* kIndent = "    ";

}  // namespace

std::string UsbModalias(const UsbId& id) {
    char text[32];
    // Both ids are masked to 16 bits and written in upper case: {0xabc, 0x2} gives
    // "usb:v0ABCp0002d*".
    std::snprintf(text, sizeof text, "usb:v%04Xp%04Xd*", id.first & 0xFFFFu, id.second & 0xFFFFu);
    return text;
}

std::string FillMetainfo(const std::string& metainfo_template, const std::vector<UsbId>& ids) {
    const std::size_t at = metainfo_template.find(kPlaceholder);
    if (at == std::string::npos) return metainfo_template;
    std::string elements;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        elements += (i ? std::string("\n") + kIndent : std::string(kIndent)) + "<modalias>" + UsbModalias(ids[i]) +
                    "</modalias>";
    }
    const std::size_t line_start = metainfo_template.rfind('\n', at) + 1;  // npos + 1 is 0
    std::string filled = metainfo_template;
    // Replaces everything from the start of the marker's line to the marker's end, so the
    // template's own indent gives way to kIndent. Text after the marker stays, and an empty id
    // list leaves that part of the line empty.
    filled.replace(line_start, at + std::char_traits<char>::length(kPlaceholder) - line_start, elements);
    return filled;
}

}  // namespace vantrel
