/*
 * Splits and compares dotted version texts, formats firmware versions for display, checks a
 * version text for use in a file name and builds the two version labels. CompareVersions yields
 * the status that the label makers later read.
 */
#include "update/versions.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "app/language.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

constexpr char kPartSeparator = '.';
constexpr std::size_t kMinorCharacters = 2;  // the last characters of a firmware version

// Always returns at least one part: "" gives one empty part, "1..2" gives "1", "" and "2", and a
// trailing dot gives a trailing empty part.
std::vector<std::string_view> SplitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(kPartSeparator, start);
        // At the last part, npos as the length takes the rest of the text.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The byte offsets where the code points of UTF-8 text start.
std::vector<std::size_t> CodePointStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every byte not of the form 10xxxxxx starts a code point, so a stray byte such as 0xFF
        // counts as a start of its own.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    return starts;
}

}  // namespace

int CompareVersions(const std::string& local, const std::string& server) {
    const std::vector<std::string_view> local_parts = SplitParts(local);
    const std::vector<std::string_view> server_parts = SplitParts(server);
    if (local_parts.size() != server_parts.size()) return 2;
    for (std::size_t i = 0; i < local_parts.size(); ++i) {
        const int mine = ParseDecimal(local_parts[i]);
        const int theirs = ParseDecimal(server_parts[i]);
        // The first differing part decides: "1.9" against "2.0" gives 1 without looking at 9 and
        // 0.
        if (mine < theirs) return 1;
        if (mine > theirs) return -1;
    }
    return 0;
}

std::string DottedFirmwareVersion(const std::string& server_version) {
    const std::vector<std::size_t> starts = CodePointStarts(server_version);
    // Empty text yields only the dot, as both pieces are empty.
    if (starts.empty()) return ".";
    const std::size_t second = starts.size() > 1 ? starts[1] : server_version.size();
    // For "10", starts are {0, 1}: second is 1 and minor falls back to starts[0], giving "1.10".
    const std::size_t minor = starts[starts.size() > kMinorCharacters ? starts.size() - kMinorCharacters : 0];
    return server_version.substr(0, second) + "." + server_version.substr(minor);
}

bool IsPlainVersionName(const std::string& version) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return !version.empty() && version.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

std::string FirmwareVersionLabel(int status, const std::string& server_version, const Language& language) {
    // Not checked and unreachable statuses also get the up-to-date text here.
    if (status != kVersionNewer) return language.Text(kTextUpToDate);
    return language.Text(kTextNewVersion) + ": V" + DottedFirmwareVersion(server_version);
}

std::string ApplicationVersionLabel(int status, const std::string& server_version, const Language& language) {
    if (status != kVersionNewer) return language.Text(kTextUpToDate);
    return language.Text(kTextNewVersion) + ": v" + server_version;
}

}  // namespace vantrel
