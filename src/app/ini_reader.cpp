/*
 * Parses INI text read from a file and answers lookups of one key or of a whole section.
 * ReadFileText loads the bytes and converts them to UTF-8 according to a leading byte-order mark.
 * ForEachEntry walks the text line by line and reports each key line of the wanted section to a
 * callback. ReadIniString stops that walk at the first matching key, while ReadIniSection collects
 * every key, and both pass values through FinishedValue so they are trimmed, unquoted and cut
 * alike.
 */
#include "app/ini_reader.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "app/utf_text.h"

namespace vantrel {

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only ASCII A to Z; bytes of multi-byte UTF-8 sequences are never in that range and pass
// unchanged.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = FoldCase(c);
    return out;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A file whose size cannot be read counts as missing, and an oversized file is refused before
    // any byte is read.
    if (error || size > kMaxIniFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The UTF-16 mark is tested first; only one mark is stripped and the rest is converted.
    if (bytes.starts_with(kUtf16LeBom)) return Utf16LeToUtf8(std::string_view(bytes).substr(kUtf16LeBom.size()));
    if (bytes.starts_with(kUtf8Bom)) return SanitiseUtf8(std::string_view(bytes).substr(kUtf8Bom.size()));
    return SanitiseUtf8(bytes);
}

std::string_view Unquoted(std::string_view value) {
    // Only a matching pair is removed: 'abc' becomes abc, while 'abc" stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string FinishedValue(std::string_view raw) {
    // Trimming comes before unquoting, so spaces outside the quotes are dropped while spaces
    // inside them survive.
    return std::string(CutToUtf16Units(Unquoted(Trim(raw)), kMaxIniValueUnits));
}

// Calls `on_entry(key, raw value)` for each key line of the first section
// named `section`, in file order, until it returns false.
void ForEachEntry(std::string_view text, std::string_view section,
                  const std::function<bool(std::string_view, std::string_view)>& on_entry) {
    bool inside = false;
    bool seen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // A last line without a newline is consumed whole, which ends the loop after it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        // The last ']' closes the name, so "[a]b]" names the section "a]b"; a line starting with
        // '[' but lacking ']' is handled as a key line.
        const std::size_t close = line.rfind(']');
        if (line.front() == '[' && close != std::string_view::npos) {
            // Any header after the wanted section ends the walk, so its keys never run into a
            // later section.
            if (inside) return;
            // seen keeps a second section of the same name from being entered again.
            inside = !seen && EqualsFolded(Trim(line.substr(1, close - 1)), section);
            seen = seen || inside;
            continue;
        }
        if (!inside) continue;
        const std::size_t equals = line.find('=');
        const std::string_view key = Trim(line.substr(0, equals));
        // With no '=', the whole line is the key and the value is empty.
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        if (!on_entry(key, value)) return;
    }
}

}  // namespace

std::optional<std::string> ReadIniString(const std::filesystem::path& path, std::string_view section,
                                         std::string_view key) {
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) return std::nullopt;
    const std::string_view wanted_section = Trim(section);
    const std::string_view wanted_key = Trim(key);
    std::optional<std::string> found;
    ForEachEntry(*text, wanted_section, [&](std::string_view entry_key, std::string_view value) {
        // Returning false stops the walk, so the first matching line wins.
        if (!EqualsFolded(entry_key, wanted_key)) return true;
        found = FinishedValue(value);
        return false;
    });
    return found;
}

std::map<std::string, std::string> ReadIniSection(const std::filesystem::path& path, std::string_view section) {
    std::map<std::string, std::string> entries;
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) return entries;
    ForEachEntry(*text, Trim(section), [&](std::string_view key, std::string_view value) {
        // try_emplace keeps the first value of a key that appears again.
        entries.try_emplace(Folded(key), FinishedValue(value));
        return true;
    });
    return entries;
}

}  // namespace vantrel
