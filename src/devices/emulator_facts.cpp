/*
 * Turns an emulated interface's facts file into a HidDeviceInfo, and maps a facts file to its
 * socket and back by swapping the extension. ReadInterfaceFacts reads the file whole and hands the
 * text to ParseInterfaceFacts. That function splits the text into lines and passes each trimmed
 * key and value to ApplyFact. FactsSeen records which required keys came up, so a text lacking any
 * of them is refused. On success the result's path is set to the matching socket.
 */
#include "devices/emulator_facts.h"

#include <fstream>
#include <string>

#include "tool/numbers.h"

namespace vantrel {

namespace {

// Ceiling on a facts file; a longer file is refused whole rather than parsed in part.
constexpr std::size_t kMaxFactsBytes = 4096;
constexpr std::string_view kBlanks = " \t\r";

// Example: the line "  vid = 0x1 \r", split at the equals sign, trims to "vid" and "0x1"; a part
// made only of blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool HasHexPrefix(std::string_view value) {
    // The size test needs at least one character after the prefix, so a bare "0x" goes to the
    // decimal parser.
    return value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
}

unsigned ParseNumber(std::string_view value) {
    if (HasHexPrefix(value)) return ParseHex(value);
    const int number = ParseDecimal(value);
    // A decimal result of zero or below comes out as 0.
    return number > 0 ? static_cast<unsigned>(number) : 0;
}

struct FactsSeen {
    bool vid = false;
    bool pid = false;
    bool interface = false;
};

void ApplyFact(std::string_view key, std::string_view value, HidDeviceInfo& info, FactsSeen& seen) {
    if (key == "vid") {
        info.vid = ParseHex(value);
        seen.vid = true;
    } else if (key == "pid") {
        info.pid = ParseHex(value);
        seen.pid = true;
    } else if (key == "interface") {
        info.interface_number = static_cast<int>(ParseNumber(value));
        seen.interface = true;
    } else if (key == "release") {
        info.release = ParseNumber(value);
    } else if (key == "usage_page") {
        info.usage_page = ParseNumber(value);
    } else if (key == "usage") {
        info.usage = ParseNumber(value);
    } else if (key == "product") {
        info.product = std::string(value);
    }
}

std::filesystem::path WithExtension(std::filesystem::path path, std::string_view extension) {
    return path.replace_extension(std::filesystem::path(std::string(extension)));
}

}  // namespace

std::optional<HidDeviceInfo> ParseInterfaceFacts(std::string_view text) {
    HidDeviceInfo info;
    FactsSeen seen;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline leaves the text empty, so the loop ends after it; a line
        // without an equals sign is skipped.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        ApplyFact(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), info, seen);
    }
    // A repeated key overwrites the earlier value; only whether each required key appeared is
    // checked.
    if (!seen.vid || !seen.pid || !seen.interface) return std::nullopt;
    return info;
}

std::filesystem::path SocketPathFor(const std::filesystem::path& facts_file) {
    return WithExtension(facts_file, kSocketExtension);
}

std::filesystem::path FactsPathFor(const std::filesystem::path& socket_path) {
    return WithExtension(socket_path, kFactsExtension);
}

std::optional<HidDeviceInfo> ReadInterfaceFacts(const std::filesystem::path& facts_file) {
    std::ifstream in(facts_file, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte beyond the limit is requested, so a gcount above kMaxFactsBytes shows the file is
    // too long. A short read sets failbit but not badbit, which is why only bad() counts as a read
    // error.
    std::string text(kMaxFactsBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || static_cast<std::size_t>(in.gcount()) > kMaxFactsBytes) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::optional<HidDeviceInfo> info = ParseInterfaceFacts(text);
    // Only a successful parse gets a path, and it is the socket's, not the facts file's.
    if (info) info->path = SocketPathFor(facts_file).string();
    return info;
}

}  // namespace vantrel
