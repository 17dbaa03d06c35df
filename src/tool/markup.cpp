/*
 * Reads, edits and writes an XML-like document held as a flat vector of nodes that are linked to
 * each other by index. Loading turns the file bytes into UTF-8, choosing the encoding from a
 * byte-order mark, the declaration or a validity check, and remembers that encoding. The Parser
 * then builds the node links in one pass and leaves well-formedness and the first fault in the
 * result record, together with any earlier conversion loss. Editing goes through a cursor of
 * parent_ and current_: FindNext selects among the children of parent_, EnterElement and
 * LeaveElement move down and up, and AppendElement and SetAttribute change the selected level.
 * Saving serialises the tree without recursion and encodes it back into the remembered encoding.
 */
#include "tool/markup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

namespace vantrel {
namespace {

using Encoding = Markup::Encoding;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kIndent = "  ";
// Written in place of bytes or UTF-16 units that cannot be decoded.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
// Means 'not found' both for string searches and for Converted::first_loss.
constexpr std::size_t kNone = std::string::npos;

// The longest reference worth looking at ("&#x" with zero padding included);
// a `;` further away means the `&` is plain text.
constexpr std::size_t kMaxReferenceLength = 32;
// The declaration's `encoding` is only looked for this far into a file.
constexpr std::size_t kDeclarationWindow = 1024;

// Only the five predefined XML entities are known; any other name leaves its '&' as plain text.
struct NamedEntity {
    std::string_view name;
    std::string_view text;
};
constexpr std::array<NamedEntity, 5> kNamedEntities{{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"apos", "'"},
    {"quot", "\""},
}};

struct ByteOrderMark {
    std::string_view bytes;
    Encoding encoding;
};
// DecodeFile checks these in order and strips the mark before decoding; the UTF-8 mark is three
// bytes, the UTF-16 marks two.
constexpr std::array<ByteOrderMark, 3> kByteOrderMarks{{
    {"\xEF\xBB\xBF", Encoding::Utf8Bom},
    {"\xFF\xFE", Encoding::Utf16LE},
    {"\xFE\xFF", Encoding::Utf16BE},
}};

// Encoding names a declaration may carry, in lower case. Windows-1252 is
// read as Latin-1: the two differ only in 0x80 to 0x9F, which text files of
// this program do not use.
struct EncodingName {
    std::string_view name;
    Encoding encoding;
};
// EncodingByName lower-cases the declared name before comparing, so "UTF-8" and "Utf-8" both
// match; a bare "utf-16" is taken as little-endian.
constexpr std::array<EncodingName, 12> kEncodingNames{{
    {"utf-8", Encoding::Utf8},
    {"utf8", Encoding::Utf8},
    {"utf-16", Encoding::Utf16LE},
    {"utf-16le", Encoding::Utf16LE},
    {"utf-16be", Encoding::Utf16BE},
    {"iso-8859-1", Encoding::Latin1},
    {"iso8859-1", Encoding::Latin1},
    {"iso_8859-1", Encoding::Latin1},
    {"latin1", Encoding::Latin1},
    {"latin-1", Encoding::Latin1},
    {"windows-1252", Encoding::Latin1},
    {"cp1252", Encoding::Latin1},
}};

// ---------------------------------------------------------------------------
// UTF-8

void AppendUtf8(std::string& out, char32_t cp) {
    // Writes one to four bytes depending on the size of the value: U+00E9 gives 0xC3 (0xC0 | 0xE9
    // >> 6) then 0xA9 (0x80 | 0xE9 & 0x3F).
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

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Reads the code point at `pos` and moves past it. A byte that does not
// start a valid, shortest-form sequence is consumed alone and gives false.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp) {
    // ASCII bytes are their own code point and take the short path.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    }
    std::size_t length = 0;
    char32_t smallest = 0;
    // The lead byte gives the sequence length, its payload bits and the smallest value that length
    // may encode, so overlong forms fail: 0xC0 0x80 decodes to 0, below 0x80.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte, or 0xF8 and above, cannot lead a sequence.
        ++pos;
        return false;
    }
    // A sequence cut off by the end of the text fails on its lead byte alone; the bytes after it
    // are then read again on their own.
    if (text.size() - pos < length) {
        ++pos;
        return false;
    }
    // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Values past U+10FFFF and UTF-16 surrogates are not characters and fail like malformed bytes.
    if (cp < smallest || cp > kMaxCodePoint || IsSurrogate(cp)) {
        ++pos;
        return false;
    }
    pos += length;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, cp)) {
            return false;
        }
    }
    return true;
}

// UTF-16 units of valid UTF-8 text: one per code point, two above U+FFFF.
std::size_t Utf16Length(std::string_view utf8) {
    // Only lead bytes are counted: "é😀" (C3 A9 F0 9F 98 80) gives 1 + 2 = 3 units.
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// Decoded text under construction: null characters are dropped and the
// first replaced character is remembered for the result record.
struct Converted {
    std::string text;
    std::size_t first_loss = kNone;  // byte offset in `text`

    void Put(char32_t cp) {
        if (cp != 0) {
            AppendUtf8(text, cp);
        }
    }
    // The offset is taken before the replacement is appended, so it points at the U+FFFD itself.
    void Lose() {
        if (first_loss == kNone) {
            first_loss = text.size();
        }
        AppendUtf8(text, kReplacement);
    }
};

// Invalid bytes become U+FFFD one at a time: a lone 0xFF followed by 'a' gives U+FFFD then 'a'.
Converted SanitiseUtf8(std::string_view bytes) {
    Converted out;
    out.text.reserve(bytes.size());
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < bytes.size()) {
        if (NextCodePoint(bytes, pos, cp)) {
            out.Put(cp);
        } else {
            out.Lose();
        }
    }
    return out;
}

// Each byte is its own code point, so this reading never records a loss; only byte 0 is dropped,
// by Put.
Converted Latin1ToUtf8(std::string_view bytes) {
    Converted out;
    out.text.reserve(bytes.size());
    for (const char c : bytes) {
        out.Put(static_cast<unsigned char>(c));
    }
    return out;
}

Converted Utf16ToUtf8(std::string_view bytes, bool big_endian) {
    // Reads the two bytes at `at` as one unit in the requested byte order; callers check that two
    // bytes remain.
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return big_endian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
    };
    Converted out;
    out.text.reserve(bytes.size());
    std::size_t pos = 0;
    // Stops when fewer than two bytes remain; an odd trailing byte is handled after the loop.
    while (bytes.size() - pos >= 2) {
        const char32_t u = unit(pos);
        pos += 2;
        if (!IsSurrogate(u)) {
            out.Put(u);
        } else if (u <= 0xDBFF && bytes.size() - pos >= 2 && unit(pos) >= 0xDC00 &&
                   unit(pos) <= 0xDFFF) {
            // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600.
            out.Put(0x10000 + ((u - 0xD800) << 10) + (unit(pos) - 0xDC00));
            pos += 2;
        } else {
            // A low surrogate first, or a high one without a low partner, becomes U+FFFD; the unit
            // after it is then read normally.
            out.Lose();
        }
    }
    if (pos < bytes.size()) {
        out.Lose();  // an odd byte at the end
    }
    return out;
}

std::string Utf8ToUtf16(std::string_view text, bool big_endian) {
    std::string out;
    // Each UTF-8 byte yields at most two UTF-16 bytes (one byte gives two, four bytes give four),
    // so this reserve is enough.
    out.reserve(text.size() * 2);
    // Writes one 16-bit unit, high byte first for big-endian.
    const auto put = [&](char32_t u) {
        const auto high = static_cast<char>(u >> 8);
        const auto low = static_cast<char>(u & 0xFF);
        out += big_endian ? high : low;
        out += big_endian ? low : high;
    };
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, cp)) {
            // Undecodable bytes are written as U+FFFD, one per byte, rather than dropped.
            cp = kReplacement;
        }
        if (cp < 0x10000) {
            put(cp);
        } else {
            // U+1F600 splits into 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// Characters beyond Latin-1 can only be markup here (data was written as
// character references), so they become '?'.
std::string Utf8ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < text.size()) {
        const bool valid = NextCodePoint(text, pos, cp);
        // Valid code points up to 0xFF map to their single Latin-1 byte; anything else, malformed
        // bytes included, becomes '?'.
        out += valid && cp <= 0xFF ? static_cast<char>(cp) : '?';
    }
    return out;
}

// ---------------------------------------------------------------------------
// Characters and names

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every non-ASCII character counts as a name character, as XML allows
// letters of all scripts.
bool IsNameStart(char c) {
    return IsAsciiLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }

bool IsName(std::string_view text) {
    // A name must be non-empty, start with a name-start byte, use only name bytes and be valid
    // UTF-8; AppendElement and SetAttribute refuse anything else, such as "1a".
    return !text.empty() && IsNameStart(text.front()) &&
           std::all_of(text.begin(), text.end(), IsNameChar) && IsValidUtf8(text);
}

bool IsAllSpace(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

// Strips only the four white-space characters of IsSpace, from both ends.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only ASCII letters change; other bytes, UTF-8 sequences included, are copied as they are.
std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Entities

int DigitValue(char c, int base) {
    // Letters count only in base 16; -1 for any character outside the base makes
    // CharacterReference refuse the reference.
    if (IsDigit(c)) {
        return c - '0';
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (base == 16 && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code point of the digits of "&#...;" or "&#x...;", when it may stand
// in a document.
std::optional<char32_t> CharacterReference(std::string_view digits) {
    int base = 10;
    // Only a lowercase 'x' selects hexadecimal, so "&#X41;" is read in base 10, fails on 'X' and
    // stays as text.
    if (!digits.empty() && digits.front() == 'x') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    char32_t cp = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        cp = cp * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
        // Testing after every digit keeps the value at most 0x10FFFF * 16 + 15 before the test, so
        // it cannot wrap; "x41" gives 0x41, 'A'.
        if (cp > kMaxCodePoint) {
            return std::nullopt;
        }
    }
    // NUL and surrogate values are refused, so "&#0;" and "&#xD800;" stay as literal text.
    if (cp == 0 || IsSurrogate(cp)) {
        return std::nullopt;
    }
    return cp;
}

// Decodes the reference at the start of `text` (which starts with '&') onto
// `out` and returns its length, or 0 when it is not a reference this class
// knows; the caller then keeps the '&' as text.
std::size_t DecodeReference(std::string_view text, std::string& out) {
    // Only a ';' within the first 32 bytes counts; "&amp;" has it at offset 4 and consumes 5
    // bytes.
    const std::size_t semicolon = text.substr(0, kMaxReferenceLength).find(';');
    if (semicolon == kNone) {
        return 0;
    }
    // The body lies between '&' and ';'; an empty body, as in "&;", matches no entity.
    const std::string_view body = text.substr(1, semicolon - 1);
    if (!body.empty() && body.front() == '#') {
        const std::optional<char32_t> cp = CharacterReference(body.substr(1));
        if (!cp) {
            return 0;
        }
        AppendUtf8(out, *cp);
        return semicolon + 1;
    }
    for (const NamedEntity& entity : kNamedEntities) {
        if (entity.name == body) {
            out += entity.text;
            return semicolon + 1;
        }
    }
    return 0;
}

std::string DecodeEntities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t amp = raw.find('&', pos);
        if (amp == kNone) {
            out += raw.substr(pos);
            break;
        }
        out += raw.substr(pos, amp - pos);
        const std::size_t used = DecodeReference(raw.substr(amp), out);
        // An unknown or malformed reference keeps its '&' and scanning resumes right after it, so
        // "a & b" and "&foo;" survive as text.
        if (used == 0) {
            out += '&';
            pos = amp + 1;
        } else {
            pos = amp + used;
        }
    }
    return out;
}

// Escapes data for the document. Attribute values also protect quotes and
// the white space that readers would otherwise fold into spaces.
void AppendEscaped(std::string& out, std::string_view data, bool attribute,
                   bool refer_beyond_latin1) {
    std::size_t pos = 0;
    while (pos < data.size()) {
        const char c = data[pos];
        // In Latin-1 output, characters above U+00FF become decimal references such as "&#8364;"
        // for U+20AC; characters up to U+00FF and malformed bytes are copied as raw UTF-8 for
        // EncodeFile to convert.
        if (refer_beyond_latin1 && static_cast<unsigned char>(c) >= 0x80) {
            char32_t cp = 0;
            const std::size_t start = pos;
            if (NextCodePoint(data, pos, cp) && cp > 0xFF) {
                out += "&#" + std::to_string(cp) + ";";
            } else {
                out += data.substr(start, pos - start);
            }
            // Skips the switch, as pos has already moved past the whole sequence.
            continue;
        }
        ++pos;
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // Quotes need escaping only inside attribute values, which Serialise writes in double
            // quotes.
            case '"': out += attribute ? "&quot;" : "\""; break;
            case '\'': out += attribute ? "&apos;" : "'"; break;
            // In text these white-space characters are kept as they are.
            case '\t': out += attribute ? "&#9;" : "\t"; break;
            case '\n': out += attribute ? "&#10;" : "\n"; break;
            case '\r': out += attribute ? "&#13;" : "\r"; break;
            default: out += c; break;
        }
    }
}

// ---------------------------------------------------------------------------
// File encodings

std::optional<Encoding> EncodingByName(std::string_view name) {
    // The comparison ignores case for ASCII letters only; an unknown name gives no encoding, and
    // DecodeFile then falls back on the byte check.
    const std::string lower = ToLower(name);
    for (const EncodingName& entry : kEncodingNames) {
        if (entry.name == lower) {
            return entry.encoding;
        }
    }
    return std::nullopt;
}

// The `encoding` of an XML declaration at the start of ASCII-compatible text.
std::optional<Encoding> DeclaredEncoding(std::string_view text) {
    // Only the first 1024 bytes are searched, and the declaration must be the first non-space
    // markup: any text before "<?xml" means no declaration.
    text = text.substr(0, kDeclarationWindow);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == kNone || text.substr(start, 5) != "<?xml") {
        return std::nullopt;
    }
    // Without "?>" the declaration runs to the end of the window.
    const std::size_t end = text.find("?>", start);
    const std::string_view declaration = text.substr(start, end == kNone ? kNone : end - start);
    // The first "encoding" in the declaration is taken, with optional spaces around '=': encoding
    // = 'ISO-8859-1' gives Latin1.
    std::size_t pos = declaration.find("encoding");
    if (pos == kNone) {
        return std::nullopt;
    }
    pos = declaration.find_first_not_of(" \t\r\n", pos + 8);
    if (pos == kNone || declaration[pos] != '=') {
        return std::nullopt;
    }
    pos = declaration.find_first_not_of(" \t\r\n", pos + 1);
    if (pos == kNone || (declaration[pos] != '"' && declaration[pos] != '\'')) {
        return std::nullopt;
    }
    // The value ends at the same quote character that opened it.
    const std::size_t close = declaration.find(declaration[pos], pos + 1);
    if (close == kNone) {
        return std::nullopt;
    }
    return EncodingByName(declaration.substr(pos + 1, close - pos - 1));
}

struct DecodedFile {
    Converted converted;
    Encoding encoding = Encoding::Utf8;
};

DecodedFile DecodeAs(std::string_view bytes, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf16LE: return {Utf16ToUtf8(bytes, false), encoding};
        case Encoding::Utf16BE: return {Utf16ToUtf8(bytes, true), encoding};
        case Encoding::Latin1: return {Latin1ToUtf8(bytes), encoding};
        // UTF-8 with and without a mark both only need sanitising; DecodeFile has already stripped
        // the mark.
        case Encoding::Utf8:
        case Encoding::Utf8Bom: break;
    }
    return {SanitiseUtf8(bytes), encoding};
}

// A byte-order mark decides; then UTF-16 recognised by the "<?" of its
// declaration; then the declaration's `encoding` (a UTF-16 one written in
// single bytes contradicts itself and is ignored). Unmarked, undeclared files
// are UTF-8 when their bytes are valid UTF-8 and Latin-1 otherwise, since a
// Latin-1 reading loses no byte and old Windows tools wrote such files.
DecodedFile DecodeFile(std::string_view bytes) {
    // A file starting with EF BB BF keeps Utf8Bom as its encoding, so SaveFile writes the mark
    // back.
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (bytes.substr(0, mark.bytes.size()) == mark.bytes) {
            return DecodeAs(bytes.substr(mark.bytes.size()), mark.encoding);
        }
    }
    // '<', NUL, '?', NUL is "<?" in little-endian UTF-16 without a mark; the next test is the
    // big-endian order.
    if (bytes.substr(0, 4) == std::string_view("<\0?\0", 4)) {
        return DecodeAs(bytes, Encoding::Utf16LE);
    }
    if (bytes.substr(0, 4) == std::string_view("\0<\0?", 4)) {
        return DecodeAs(bytes, Encoding::Utf16BE);
    }
    const std::optional<Encoding> declared = DeclaredEncoding(bytes);
    // Comparing the optional with a value is false when nothing was declared; a declared UTF-16
    // encoding falls through to the validity check.
    if (declared == Encoding::Utf8 || declared == Encoding::Latin1) {
        return DecodeAs(bytes, *declared);
    }
    // A lone 0xE9 between ASCII letters fails validation, so the file is read as Latin-1 and that
    // byte becomes U+00E9.
    return DecodeAs(bytes, IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Latin1);
}

std::string EncodeFile(std::string_view text, Encoding encoding) {
    switch (encoding) {
        // Each encoding gives bytes DecodeFile recognises again: a mark for Utf8Bom and both
        // UTF-16 orders, none for plain UTF-8 or Latin-1.
        case Encoding::Utf8Bom: return std::string("\xEF\xBB\xBF").append(text);
        case Encoding::Utf16LE: return std::string("\xFF\xFE") + Utf8ToUtf16(text, false);
        case Encoding::Utf16BE: return std::string("\xFE\xFF") + Utf8ToUtf16(text, true);
        case Encoding::Latin1: return Utf8ToLatin1(text);
        case Encoding::Utf8: break;
    }
    return std::string(text);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    std::error_code error;
    // A directory is refused before opening; passing the error code keeps is_directory from
    // throwing, and a failed check falls through to the open.
    if (std::filesystem::is_directory(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::array<char, 65536> buffer{};
    // The last, partial read sets failbit yet reports its byte count through gcount, so the tail
    // is still appended; the loop ends on the next read, which yields nothing.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    // End of file leaves eof and fail set, which are expected here; only badbit means a read
    // error.
    return !in.bad();
}

// The record a lossy conversion leaves for the parse to build on.
Markup::Result LossRecord(const Converted& converted) {
    Markup::Result record;
    // An empty record means nothing was lost; otherwise the offset counts UTF-16 units up to the
    // first U+FFFD.
    if (converted.first_loss != kNone) {
        record.kind = "conversion_loss";
        const std::string_view text = converted.text;
        // A replacement after "aé" (three bytes) gives offset 2.
        record.offset = Utf16Length(text.substr(0, converted.first_loss));
        record.message = "characters that could not be converted were replaced at character " +
                         std::to_string(record.offset);
    }
    return record;
}

}  // namespace

// ---------------------------------------------------------------------------
// Parser
//
// One pass over the text with an explicit stack of open elements, so no
// input can make it recurse; the stack stops at kMaxDepth. The first fault
// goes into the result record; parsing goes on after faults it can step
// over and stops at those that leave the rest of the text unreadable.

class Markup::Parser {
public:
    // The parser writes doc's nodes_ and result_ directly; `text` is the decoded UTF-8 and must
    // outlive it.
    Parser(Markup& doc, std::string_view text) : doc_(doc), text_(text) {}

    // True when the text is well formed.
    bool Run() {
        // Text and markup alternate: ScanText consumes up to the next '<' that starts markup, then
        // ParseMarkup reads one construct; a false return ends the pass, and Finish still checks
        // open elements and the root.
        while (pos_ < text_.size()) {
            ScanText();
            if (pos_ < text_.size() && !ParseMarkup()) {
                break;
            }
        }
        Finish();
        return !failed_;
    }

private:
    using Kind = Node::Kind;

    struct OpenElement {
        int node;
        std::size_t start;  // byte offset of its '<'
    };

    // -1 stands for the top level, the same value the node links use for no node.
    int Parent() const { return open_.empty() ? -1 : open_.back().node; }

    // substr clips at the end of the text, so a check near the end simply fails.
    bool At(std::size_t pos, std::string_view what) const {
        return text_.substr(pos, what.size()) == what;
    }

    std::size_t SkipSpace(std::size_t pos) const {
        while (pos < text_.size() && IsSpace(text_[pos])) {
            ++pos;
        }
        return pos;
    }

    std::size_t NameEnd(std::size_t pos) const {
        while (pos < text_.size() && IsNameChar(text_[pos])) {
            ++pos;
        }
        return pos;
    }

    void Fail(std::string_view kind, std::size_t at, std::string_view what) {
        // Only the first fault is kept; later calls change nothing, while whether parsing goes on
        // is up to the caller.
        if (failed_) {
            return;
        }
        failed_ = true;
        Result& result = doc_.result_;
        // A conversion loss recorded before parsing is replaced by the syntax fault but still
        // mentioned in its message.
        const bool lost = result.kind == "conversion_loss";
        result.kind = kind;
        // Offsets are given in UTF-16 units from the start of the decoded text.
        result.offset = Utf16Length(text_.substr(0, at));
        result.message = std::string(what) + " at character " + std::to_string(result.offset);
        if (lost) {
            result.message += "; some characters of the file could not be converted";
        }
    }

    int NewNode(Kind kind) {
        // Indexes are positions in nodes_; the new node is linked as the last child of the
        // innermost open element, or last at the top level.
        const int node = static_cast<int>(doc_.nodes_.size());
        doc_.nodes_.emplace_back();
        doc_.nodes_.back().kind = kind;
        doc_.LinkAfter(node, Parent(), doc_.LastAt(Parent()));
        return node;
    }

    // A '<' that cannot start markup is kept as text.
    bool StartsMarkup(std::size_t lt) const {
        // "a < b" and a final "a <" keep their '<' as text, though ScanText records both as
        // faults.
        if (lt + 1 >= text_.size()) {
            return false;
        }
        const char next = text_[lt + 1];
        return next == '/' || next == '?' || next == '!' || IsNameStart(next);
    }

    void ScanText() {
        const std::size_t start = pos_;
        while (true) {
            const std::size_t lt = text_.find('<', pos_);
            if (lt == kNone) {
                pos_ = text_.size();
                break;
            }
            if (StartsMarkup(lt)) {
                pos_ = lt;
                break;
            }
            // A '<' at the very end is told apart from one followed by a character that cannot
            // start a tag.
            const bool last = lt + 1 >= text_.size();
            Fail(last ? "unterminated_tag_syntax" : "first_tag_syntax", lt,
                 last ? "'<' at the end of the text" : "'<' does not start a tag");
            // Scanning resumes after the stray '<' while `start` stays put, so the '<' ends up in
            // the text run.
            pos_ = lt + 1;
        }
        AddText(text_.substr(start, pos_ - start));
    }

    // White space between elements carries no meaning and is not kept; at
    // the top level, where text has no place, it is trimmed.
    void AddText(std::string_view raw) {
        if (raw.empty()) {
            return;
        }
        // References are decoded before the white-space tests, so "&#32;" between elements is
        // dropped like a literal space.
        std::string data = DecodeEntities(raw);
        const int parent = Parent();
        if (parent == -1) {
            data = std::string(Trim(data));
            if (!data.empty()) {
                doc_.NodeAt(NewNode(Kind::Text)).text = std::move(data);
            }
            return;
        }
        const int last = doc_.LastAt(parent);
        // Text is appended to a text node just before it when markup that adds no node lies
        // between: "<a>x</b>y</a>" gives one text "xy", with a lone_end_tag fault.
        if (last != -1 && doc_.NodeAt(last).kind == Kind::Text) {
            doc_.NodeAt(last).text += data;
        } else if (!IsAllSpace(data)) {
            doc_.NodeAt(NewNode(Kind::Text)).text = std::move(data);
        }
    }

    // At a '<' that starts markup; false when parsing has to stop.
    bool ParseMarkup() {
        // StartsMarkup guarantees a character after '<', so pos_ + 1 is in range.
        switch (text_[pos_ + 1]) {
            case '/': return EndTag();
            case '?': return Instruction();
            case '!': return Exclamation();
            default: return StartTag();
        }
    }

    bool StartTag() {
        const std::size_t start = pos_;
        // Refusing here keeps open_ at no more than kMaxDepth entries; parsing ends instead of
        // skipping the element.
        if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
            Fail("nesting_too_deep", start, "elements nested deeper than allowed");
            return false;
        }
        // A second top-level element is recorded as a fault but still parsed and kept.
        if (Parent() == -1 && ++top_elements_ > 1) {
            Fail("root_has_sibling", start, "a second top-level element");
        }
        // The node is linked before its tag is read, so a tag left unclosed still leaves a node
        // behind.
        const int node = NewNode(Kind::Element);
        // StartsMarkup sent only a name-start character here, so the name is never empty.
        std::size_t pos = NameEnd(start + 1);
        doc_.NodeAt(node).name = text_.substr(start + 1, pos - start - 1);
        while (true) {
            pos = SkipSpace(pos);
            if (pos >= text_.size()) {
                Fail("unterminated_tag_syntax", start, "start tag is not closed");
                return false;
            }
            if (text_[pos] == '>') {
                pos_ = pos + 1;
                // Only an element ended by '>' is pushed; "/>" leaves it closed with no children.
                open_.push_back({node, start});
                return true;
            }
            if (At(pos, "/>")) {
                pos_ = pos + 2;
                return true;
            }
            if (IsNameStart(text_[pos])) {
                if (!Attribute(node, start, pos)) {
                    return false;
                }
            } else {
                // A stray character such as '=' with no name before it is recorded and skipped one
                // byte at a time.
                Fail("unterminated_tag_syntax", pos, "unexpected character in a start tag");
                ++pos;
            }
        }
    }

    // Reads one attribute at `pos` and moves past it. Values may stand in
    // either quote or, leniently, without quotes up to the next space.
    bool Attribute(int node, std::size_t tag_start, std::size_t& pos) {
        // An attribute without '=' gets an empty value, as in "<a b>". Repeated names are all kept
        // here; SetAttribute and GetAttribute use the first.
        const std::size_t name_end = NameEnd(pos);
        Markup::Attribute attribute{std::string(text_.substr(pos, name_end - pos)), {}};
        pos = SkipSpace(name_end);
        if (pos < text_.size() && text_[pos] == '=') {
            pos = SkipSpace(pos + 1);
            if (pos >= text_.size()) {
                Fail("unterminated_tag_syntax", tag_start, "start tag is not closed");
                return false;
            }
            // Quoted values may hold '>' and white space; unquoted ones end at white space, '>' or
            // "/>", so "<a b=c/>" gives the value "c".
            const char quote = text_[pos];
            std::size_t value_end = kNone;
            if (quote == '"' || quote == '\'') {
                value_end = text_.find(quote, pos + 1);
                if (value_end == kNone) {
                    Fail("unterminated_tag_syntax", tag_start, "attribute value is not closed");
                    return false;
                }
                attribute.value = DecodeEntities(text_.substr(pos + 1, value_end - pos - 1));
                pos = value_end + 1;
            } else {
                value_end = pos;
                while (value_end < text_.size() && !IsSpace(text_[value_end]) &&
                       text_[value_end] != '>' && !At(value_end, "/>")) {
                    ++value_end;
                }
                attribute.value = DecodeEntities(text_.substr(pos, value_end - pos));
                pos = value_end;
            }
        }
        doc_.NodeAt(node).attributes.push_back(std::move(attribute));
        return true;
    }

    bool EndTag() {
        const std::size_t start = pos_;
        const std::size_t gt = text_.find('>', start + 2);
        if (gt == kNone) {
            Fail("unterminated_tag_syntax", start, "end tag is not closed");
            return false;
        }
        // Everything between the name and '>' is ignored, so "</a junk>" closes a, while "</>"
        // gives an empty name that matches no element.
        const std::string_view name = text_.substr(start + 2, NameEnd(start + 2) - start - 2);
        pos_ = gt + 1;
        CloseElement(name, start);
        return true;
    }

    // An end tag closes the innermost open element of its name; elements
    // still open inside that one end with it.
    void CloseElement(std::string_view name, std::size_t at) {
        // Searches from the innermost outwards: in "<a><b></a>" the end tag matches index 0, b is
        // reported as unended at its '<', and both are closed.
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (doc_.NodeAt(open_[i].node).name != name) {
                continue;
            }
            if (i + 1 != open_.size()) {
                Fail("unended_start_tag", open_.back().start, "element ended by an outer end tag");
            }
            open_.resize(i);
            return;
        }
        // Nothing is closed when no open element has the name.
        Fail("lone_end_tag", at, "end tag without a matching start tag");
    }

    // Processing instructions, the XML declaration among them.
    bool Instruction() {
        const std::size_t close = text_.find("?>", pos_ + 2);
        if (close == kNone) {
            Fail("unterminated_tag_syntax", pos_, "processing instruction is not closed");
            return false;
        }
        // The target is the name after "<?"; only "xml" marks the declaration, and the node keeps
        // the full text from "<?" through "?>".
        const std::string_view target = text_.substr(pos_ + 2, NameEnd(pos_ + 2) - pos_ - 2);
        AddMarkup(target == "xml" ? Kind::Declaration : Kind::Other, close + 2);
        return true;
    }

    // Stores the markup from pos_ to `end` unchanged, so Serialise writes it back byte for byte.
    void AddMarkup(Kind kind, std::size_t end) {
        doc_.NodeAt(NewNode(kind)).text = text_.substr(pos_, end - pos_);
        pos_ = end;
    }

    bool Exclamation() {
        // The longer prefixes are tested before "<![" and "<!-", which would also match them.
        if (At(pos_, "<!--")) {
            return Comment();
        }
        if (At(pos_, "<![CDATA[")) {
            return CDataSection();
        }
        if (At(pos_, "<!DOCTYPE")) {
            return Doctype();
        }
        if (At(pos_, "<![")) {
            Fail("cdata_section_syntax", pos_, "'<![' does not start a CDATA section");
        } else if (At(pos_, "<!-")) {
            Fail("comment_tag_syntax", pos_, "'<!-' does not start a comment");
        } else {
            Fail("exclamation_tag_syntax", pos_, "unknown '<!' markup");
        }
        // Unknown markup adds no node; parsing resumes after the next '>', or stops when there is
        // none.
        return SkipPast('>');
    }

    bool SkipPast(char c) {
        const std::size_t found = text_.find(c, pos_);
        if (found == kNone) {
            return false;
        }
        pos_ = found + 1;
        return true;
    }

    bool Comment() {
        const std::size_t close = text_.find("-->", pos_ + 4);
        if (close == kNone) {
            Fail("comment_tag_syntax", pos_, "comment is not closed");
            return false;
        }
        AddMarkup(Kind::Comment, close + 3);
        return true;
    }

    bool CDataSection() {
        constexpr std::size_t kOpening = 9;  // "<![CDATA["
        // The contents are kept raw, without entity decoding, and Serialise writes them back
        // inside a new CDATA section.
        const std::size_t close = text_.find("]]>", pos_ + kOpening);
        if (close == kNone) {
            Fail("cdata_section_syntax", pos_, "CDATA section is not closed");
            return false;
        }
        const int node = NewNode(Kind::CData);
        doc_.NodeAt(node).text =
            text_.substr(pos_ + kOpening, close - pos_ - kOpening);
        pos_ = close + 3;
        return true;
    }

    // The document type is kept for saving but not read: its end is the
    // first '>' outside quotes, comments and the internal subset's brackets.
    bool Doctype() {
        // Scanning starts after "<!DOCTYPE"; in <!DOCTYPE a [<!ENTITY x "y>">]> both the quoted
        // '>' and the '>' inside the brackets are passed over.
        const std::size_t end = DoctypeEnd(pos_ + 9);
        if (end == kNone) {
            Fail("doctype_tag_syntax", pos_, "document type declaration is not closed");
            return false;
        }
        AddMarkup(Kind::Other, end + 1);
        return true;
    }

    std::size_t DoctypeEnd(std::size_t pos) const {
        char quote = 0;
        int brackets = 0;
        for (; pos < text_.size(); ++pos) {
            const char c = text_[pos];
            if (quote != 0) {
                // Inside quotes every character except the closing quote is ignored.
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                // An unmatched ']' cannot drive the count below zero.
                brackets = std::max(0, brackets - 1);
            } else if (brackets > 0 && At(pos, "<!--")) {
                const std::size_t close = text_.find("-->", pos + 4);
                if (close == kNone) {
                    return kNone;
                }
                // Lands on the '>' of "-->", which the loop's increment then steps over, so it
                // does not end the declaration; comments are only recognised inside the brackets.
                pos = close + 2;
            } else if (c == '>' && brackets == 0) {
                return pos;
            }
        }
        return kNone;
    }

    void Finish() {
        if (!open_.empty()) {
            // Only the innermost open element is reported, at its '<'; a document without a root
            // is reported at the end of the text.
            Fail("unended_start_tag", open_.back().start, "element is not ended");
        }
        if (top_elements_ == 0) {
            Fail("no_root_element", text_.size(), "no root element");
        }
    }

    Markup& doc_;
    std::string_view text_;
    // Byte offset of the next unread character of text_.
    std::size_t pos_ = 0;
    std::vector<OpenElement> open_;
    // Counts elements started at the top level, for both the sibling fault and the no-root fault.
    int top_elements_ = 0;
    bool failed_ = false;
};

// ---------------------------------------------------------------------------
// Markup

Markup::Markup() = default;
Markup::~Markup() = default;

Markup::Markup(Markup&& other) noexcept { TakeFrom(other); }

Markup& Markup::operator=(Markup&& other) noexcept {
    // Self-move is skipped because TakeFrom would clear the very object it had just filled.
    if (this != &other) {
        TakeFrom(other);
    }
    return *this;
}

// Copies the cursor, flags and result, then resets the source to an empty, not well-formed UTF-8
// document with an empty result.
void Markup::TakeFrom(Markup& other) noexcept {
    nodes_ = std::move(other.nodes_);
    first_top_ = other.first_top_;
    last_top_ = other.last_top_;
    parent_ = other.parent_;
    current_ = other.current_;
    well_formed_ = other.well_formed_;
    encoding_ = other.encoding_;
    result_ = std::move(other.result_);
    other.Clear();
    other.well_formed_ = false;
    other.encoding_ = Encoding::Utf8;
    other.result_ = Result{};
}

// Leaves well_formed_, encoding_ and result_ untouched; Parse and LoadFile set those themselves.
void Markup::Clear() {
    nodes_.clear();
    first_top_ = -1;
    last_top_ = -1;
    ResetPos();
}

bool Markup::Parse(std::string_view text, Result pending) {
    Clear();
    // `pending` is an empty or conversion-loss record; Fail builds on it, so it must be in place
    // before the parser runs.
    result_ = std::move(pending);
    well_formed_ = Parser(*this, text).Run();
    return well_formed_;
}

bool Markup::SetText(std::string_view text) {
    // Text given here is taken as UTF-8: invalid bytes become U+FFFD and NULs vanish before
    // parsing.
    const Converted converted = SanitiseUtf8(text);
    // The declared encoding only decides what SaveFile writes; the text itself has already been
    // read as UTF-8.
    encoding_ = DeclaredEncoding(converted.text).value_or(Encoding::Utf8);
    return Parse(converted.text, LossRecord(converted));
}

bool Markup::LoadFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        // A read failure leaves an empty tree and a file_read_error record at offset 0.
        Clear();
        well_formed_ = false;
        result_ = Result{"file_read_error", "cannot read " + path.string() + " at character 0", 0};
        return false;
    }
    const DecodedFile decoded = DecodeFile(bytes);
    encoding_ = decoded.encoding;
    return Parse(decoded.converted.text, LossRecord(decoded.converted));
}

bool Markup::SaveFile(const std::filesystem::path& path) const {
    std::string text;
    // For Latin-1 files, characters above U+00FF are written as references, so EncodeFile only
    // narrows characters that fit.
    Serialise(text, encoding_ == Encoding::Latin1);
    const std::string bytes = EncodeFile(text, encoding_);
    // A failed open returns false before any byte is written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing flushes the stream, so testing fail after close also catches an error of the final
    // write.
    return !out.fail();
}

std::string Markup::GetDoc() const {
    std::string text;
    // The text is UTF-8 without a byte-order mark or character references, whatever encoding the
    // file had.
    Serialise(text, false);
    return text;
}

bool Markup::FindNext(std::string_view name) {
    // With nothing selected the search starts at the first child of parent_, otherwise after
    // current_, so repeated calls step through same-named siblings; non-element nodes are skipped
    // and a failed search leaves current_ as it was.
    int node = current_ == -1 ? FirstAt(parent_) : NodeAt(current_).next_sibling;
    for (; node != -1; node = NodeAt(node).next_sibling) {
        const Node& candidate = NodeAt(node);
        if (candidate.kind == Node::Kind::Element && candidate.name == name) {
            current_ = node;
            return true;
        }
    }
    return false;
}

bool Markup::EnterElement() {
    // Descending clears the selection, so the next FindNext starts at the first child of the
    // element entered.
    if (current_ == -1) {
        return false;
    }
    parent_ = current_;
    current_ = -1;
    return true;
}

bool Markup::LeaveElement() {
    if (parent_ == -1) {
        return false;
    }
    // The element left becomes selected again, so FindNext goes on with its later siblings.
    current_ = parent_;
    parent_ = NodeAt(parent_).parent;
    return true;
}

bool Markup::AppendElement(std::string_view name) {
    if (!IsName(name)) {
        return false;
    }
    // At the top level only one element may exist; deeper down, DepthOf counts parent_ and its
    // ancestors, so a new element reaches at most kMaxDepth levels, the same limit the parser
    // keeps.
    if (parent_ == -1 ? HasTopElement() : DepthOf(parent_) >= kMaxDepth) {
        return false;
    }
    // The new element goes right after the selection, or last among the children of parent_ when
    // nothing is selected, and becomes the selection.
    const int after = current_ != -1 ? current_ : LastAt(parent_);
    const int node = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().name = name;
    LinkAfter(node, parent_, after);
    current_ = node;
    return true;
}

bool Markup::SetAttribute(std::string_view name, std::string_view value) {
    if (current_ == -1 || !IsName(name)) {
        return false;
    }
    // Invalid UTF-8 in the value becomes U+FFFD and NULs are dropped before it is stored.
    std::string clean = SanitiseUtf8(value).text;
    std::vector<Attribute>& attributes = NodeAt(current_).attributes;
    // An attribute of the same name is overwritten in place and keeps its position; otherwise the
    // new one goes last.
    for (Attribute& attribute : attributes) {
        if (attribute.name == name) {
            attribute.value = std::move(clean);
            return true;
        }
    }
    attributes.push_back({std::string(name), std::move(clean)});
    return true;
}

std::string Markup::GetAttribute(std::string_view name) const {
    // An empty string comes back for no selection, for an absent attribute and for an empty value
    // alike.
    if (current_ == -1) {
        return {};
    }
    for (const Attribute& attribute : NodeAt(current_).attributes) {
        if (attribute.name == name) {
            return attribute.value;
        }
    }
    return {};
}

std::string Markup::GetTagName() const {
    return current_ == -1 ? std::string() : NodeAt(current_).name;
}

void Markup::ResetPos() {
    parent_ = -1;
    current_ = -1;
}

// `index` must be a valid node index, never -1.
Markup::Node& Markup::NodeAt(int index) { return nodes_[static_cast<std::size_t>(index)]; }

const Markup::Node& Markup::NodeAt(int index) const {
    return nodes_[static_cast<std::size_t>(index)];
}

int Markup::FirstAt(int parent) const {
    return parent == -1 ? first_top_ : NodeAt(parent).first_child;
}

int Markup::LastAt(int parent) const {
    return parent == -1 ? last_top_ : NodeAt(parent).last_child;
}

int Markup::DepthOf(int node) const {
    // A top-level node has depth 1; each ancestor adds one.
    int depth = 0;
    for (; node != -1; node = NodeAt(node).parent) {
        ++depth;
    }
    return depth;
}

bool Markup::HasTopElement() const {
    // Top-level text, comments and declarations do not count; only an element blocks a second
    // top-level AppendElement.
    for (int node = first_top_; node != -1; node = NodeAt(node).next_sibling) {
        if (NodeAt(node).kind == Node::Kind::Element) {
            return true;
        }
    }
    return false;
}

void Markup::LinkAfter(int node, int parent, int after) {
    Node& linked = NodeAt(node);
    // Inserts `node` after `after`, or first when `after` is -1: siblings 3 and 5 with `after` 3
    // become 3, node, 5, and when nothing follows, the node becomes the last.
    const int next = after == -1 ? FirstAt(parent) : NodeAt(after).next_sibling;
    linked.parent = parent;
    linked.prev_sibling = after;
    linked.next_sibling = next;
    // References to the parent's first and last links, or to the top-level ones, so both ends
    // update the same way.
    int& first = parent == -1 ? first_top_ : NodeAt(parent).first_child;
    int& last = parent == -1 ? last_top_ : NodeAt(parent).last_child;
    (after == -1 ? first : NodeAt(after).next_sibling) = node;
    (next == -1 ? last : NodeAt(next).prev_sibling) = node;
}

namespace {

// Writing walks the tree along its links, without recursion. Children that
// are all markup go on lines of their own, indented; an element holding
// character data is written on one line, so its text stays exactly as it is.
class Writer {
public:
    Writer(std::string& out, bool refer_beyond_latin1)
        : out_(out), refer_beyond_latin1_(refer_beyond_latin1) {}

    void BeginLine(std::size_t depth) {
        for (std::size_t i = 0; i < depth; ++i) {
            out_ += kIndent;
        }
    }
    void EndLine() { out_ += kLineEnd; }
    void Raw(std::string_view text) { out_ += text; }
    // Data and Value differ only in escaping quotes and white space inside attribute values.
    void Data(std::string_view text) { AppendEscaped(out_, text, false, refer_beyond_latin1_); }
    void Value(std::string_view text) { AppendEscaped(out_, text, true, refer_beyond_latin1_); }

private:
    std::string& out_;
    bool refer_beyond_latin1_;
};

}  // namespace

void Markup::Serialise(std::string& out, bool refer_beyond_latin1) const {
    Writer writer(out, refer_beyond_latin1);
    // An element with any text or CDATA child is written inline, so no indentation or line end
    // enters its character data.
    const auto holds_data = [&](const Node& element) {
        for (int child = element.first_child; child != -1; child = NodeAt(child).next_sibling) {
            if (NodeAt(child).kind == Node::Kind::Text || NodeAt(child).kind == Node::Kind::CData) {
                return true;
            }
        }
        return false;
    };
    // One entry per open level: whether its children go on lines of their own.
    std::vector<bool> block{true};
    // Document order: down to a first child, across to siblings, and up through end tags once a
    // level is done; <a><b>x</b></a> gives "<a>", CR LF, two spaces, "<b>x</b>", CR LF, "</a>", CR
    // LF.
    int node = first_top_;
    while (node != -1) {
        const Node& current = NodeAt(node);
        if (block.back()) {
            // The indent is one less than the number of entries, since block starts with one entry
            // for the top level.
            writer.BeginLine(block.size() - 1);
        }
        switch (current.kind) {
            case Node::Kind::Text: writer.Data(current.text); break;
            case Node::Kind::CData:
                writer.Raw("<![CDATA[");
                writer.Raw(current.text);
                writer.Raw("]]>");
                break;
            case Node::Kind::Declaration:
            case Node::Kind::Comment:
            case Node::Kind::Other: writer.Raw(current.text); break;
            case Node::Kind::Element:
                writer.Raw("<");
                writer.Raw(current.name);
                for (const Attribute& attribute : current.attributes) {
                    writer.Raw(" ");
                    writer.Raw(attribute.name);
                    writer.Raw("=\"");
                    writer.Value(attribute.value);
                    writer.Raw("\"");
                }
                // An element with children is opened and descended into; its end tag comes from
                // the loop below once its last child is written.
                if (current.first_child != -1) {
                    writer.Raw(">");
                    block.push_back(!holds_data(current));
                    if (block.back()) {
                        writer.EndLine();
                    }
                    node = current.first_child;
                    continue;
                }
                // An element without children is written self-closed, as "<b/>".
                writer.Raw("/>");
                break;
        }
        if (block.back()) {
            writer.EndLine();
        }
        // Close every element whose last child this was.
        while (node != -1 && NodeAt(node).next_sibling == -1) {
            // Moving up to the parent writes its end tag, indented at the parent's own level after
            // the pop.
            node = NodeAt(node).parent;
            if (node == -1) {
                break;
            }
            const bool children_in_block = block.back();
            block.pop_back();
            if (children_in_block) {
                writer.BeginLine(block.size() - 1);
            }
            writer.Raw("</");
            writer.Raw(NodeAt(node).name);
            writer.Raw(">");
            // The end tag gets a line end only when the enclosing level is laid out in block form.
            if (block.back()) {
                writer.EndLine();
            }
        }
        if (node != -1) {
            // -1 here means the top-level chain is finished, which ends the walk.
            node = NodeAt(node).next_sibling;
        }
    }
}

}  // namespace vantrel
