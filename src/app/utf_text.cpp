/*
 * Converts UTF-16LE and Latin-1 to UTF-8, converts UTF-8 to UTF-16 and repairs invalid UTF-8,
 * putting U+FFFD wherever something cannot be decoded. AppendUtf8 is the one encoder every
 * conversion writes through, and ValidSequenceLength is the one UTF-8 validator. SanitiseUtf8 uses
 * it to copy or replace bytes, and Utf8ToUtf16 sanitises first so that every position it then
 * decodes starts a valid sequence. Utf16Length and CutToUtf16Units look only at lead bytes and
 * rely on their input already being valid UTF-8.
 */
#include "app/utf_text.h"

#include <cstdint>

namespace vantrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes one code point in one to four bytes; callers must pass at most U+10FFFF and no lone
// surrogate. Example: U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Length of the valid UTF-8 sequence at `pos`, or 0 when the bytes there do
// not start one (overlong forms, surrogates and values above U+10FFFF are
// invalid).
std::size_t ValidSequenceLength(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    // Checks the bound first, so a sequence cut short by the end of the text gives 0 instead of
    // reading past it.
    const auto is_cont = [&](std::size_t i) { return pos + i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return is_cont(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!is_cont(1) || !is_cont(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && byte(1) > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!is_cont(1) || !is_cont(2) || !is_cont(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
        if (lead == 0xF4 && byte(1) > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit_at = [&](std::size_t i) -> char32_t {
        return static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char32_t unit = unit_at(i);
        i += 2;
        // A high surrogate pairs only with an immediately following low one; otherwise it becomes
        // U+FFFD and the next unit is decoded on its own. Example: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = U+1F600.
        if (IsHighSurrogate(unit) && i + 1 < bytes.size() && IsLowSurrogate(unit_at(i))) {
            const char32_t low = unit_at(i);
            i += 2;
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    // One byte left over means an odd length; it becomes a single U+FFFD.
    if (i < bytes.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string SanitiseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = ValidSequenceLength(text, pos);
        // Only one byte is consumed per replacement, so a truncated E2 82 at the end yields two
        // U+FFFD.
        if (length == 0) {
            AppendUtf8(out, kReplacement);
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    const std::string text = SanitiseUtf8(utf8);
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = ValidSequenceLength(text, pos);
        // The lead mask keeps only the payload bits: 0x1F, 0x0F or 0x07 for two-, three- or
        // four-byte forms. Example: E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t cp = static_cast<unsigned char>(text[pos]) & (length == 1 ? 0x7F : (0x7F >> length));
        for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
        pos += length;
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // Above U+FFFF the code point is split into a pair: U+1F600 less 0x10000 is 0xF600,
            // giving D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) AppendUtf8(out, static_cast<unsigned char>(byte));
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, so each code point is counted once at its lead byte; a
        // four-byte lead counts as a surrogate pair.
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string_view CutToUtf16Units(std::string_view utf8, std::size_t max_units) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t needed = length == 4 ? 2 : 1;
        // Stops at the first character that does not fit. With max_units 2, "a" followed by
        // U+1F600 cuts to "a", since the pair would need units 2 and 3.
        if (units + needed > max_units) break;
        units += needed;
        pos += length;
    }
    return utf8.substr(0, pos);
}

}  // namespace vantrel
