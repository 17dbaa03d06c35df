#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A small XML document with a cursor that walks its element tree.
//
// Every XML file of the program goes through this class. Texts are UTF-8.
// The cursor is a parent element (none at the top level) and a current
// element at that level (none before the first FindNext or right after
// EnterElement). A missing element or attribute reads as empty text; no
// operation throws, and a failed operation leaves the cursor where it was.
class Markup {
public:
    // How a document was (or will be) encoded in its file.
    enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Latin1 };

    // Outcome of the last LoadFile or SetText. `kind` is empty on success,
    // otherwise one of "unterminated_tag_syntax", "first_tag_syntax",
    // "doctype_tag_syntax", "exclamation_tag_syntax", "comment_tag_syntax",
    // "cdata_section_syntax", "lone_end_tag", "unended_start_tag",
    // "no_root_element", "root_has_sibling", "nesting_too_deep",
    // "file_read_error", "conversion_loss". `message` carries the character
    // offset of the fault.
    struct Result {
        std::string kind;
        std::string message;
        std::size_t offset = 0;
    };

    // Elements deeper than this are refused, so a hostile file cannot
    // exhaust the stack or the memory.
    static constexpr int kMaxDepth = 256;

    Markup();
    ~Markup();
    Markup(const Markup&) = delete;
    Markup& operator=(const Markup&) = delete;
    Markup(Markup&&) noexcept;
    Markup& operator=(Markup&&) noexcept;

    // Replaces the document with `text` and parses it; the cursor returns to
    // the top level. True when the text is well formed. The file encoding
    // follows the text's declaration (UTF-8 when it names none or one this
    // class cannot write). Invalid UTF-8 becomes U+FFFD ("conversion_loss").
    bool SetText(std::string_view text);
    // Reads, decodes and parses a file. True only when the file was read and
    // its text is well formed (exactly one root element, no syntax error).
    bool LoadFile(const std::filesystem::path& path);
    // Writes the document in its file encoding (UTF-8 unless it was loaded
    // from a file in another encoding). False when the file cannot be written.
    bool SaveFile(const std::filesystem::path& path) const;
    // The document as UTF-8 text, as SaveFile would write it for UTF-8.
    std::string GetDoc() const;

    // Searches forward among the siblings at the cursor's level, from the
    // element after the current one (or from the first when there is none),
    // for an element named `name`; on success it becomes current.
    bool FindNext(std::string_view name);
    bool EnterElement();
    bool LeaveElement();
    // Inserts an empty element after the current one (at the end of the level
    // when there is none) and makes it current. At the top level it becomes
    // the root; false when a root exists already, when `name` is not an XML
    // name, or when the element would lie deeper than kMaxDepth.
    bool AppendElement(std::string_view name);
    // Sets an attribute of the current element, adding it at the end when new.
    // False without a current element or when `name` is not an XML name.
    // Null characters in `value` are dropped and invalid UTF-8 becomes U+FFFD.
    bool SetAttribute(std::string_view name, std::string_view value);
    // The unescaped value of an attribute of the current element, or "".
    std::string GetAttribute(std::string_view name) const;
    // The tag name of the current element, or "".
    std::string GetTagName() const;
    // Moves the cursor back to the top level with no current element.
    void ResetPos();

    bool IsWellFormed() const { return well_formed_; }
    const Result& GetResult() const { return result_; }
    Encoding GetEncoding() const { return encoding_; }
    void SetEncoding(Encoding encoding) { encoding_ = encoding; }

private:
    struct Attribute {
        std::string name;
        std::string value;  // unescaped
    };
    struct Node {
        enum class Kind { Element, Declaration, Comment, Text, CData, Other } kind = Kind::Element;
        std::string name;  // element name; empty for the other kinds
        std::vector<Attribute> attributes;
        // Text: the unescaped character data; CData: the section's content;
        // Declaration, Comment, Other: the markup exactly as it was read.
        std::string text;
        int parent = -1;
        int first_child = -1;
        int last_child = -1;
        int next_sibling = -1;
        int prev_sibling = -1;
    };

    class Parser;
    friend class Parser;

    void Clear();
    void TakeFrom(Markup& other) noexcept;
    // Parses valid UTF-8 text without null characters into the node tree.
    // `pending` is what decoding the text already noted (conversion loss).
    bool Parse(std::string_view text, Result pending);
    Node& NodeAt(int index);
    const Node& NodeAt(int index) const;
    int FirstAt(int parent) const;
    int LastAt(int parent) const;
    int DepthOf(int node) const;
    bool HasTopElement() const;
    // Inserts `node` among the children of `parent` (the top level for -1)
    // right after `after`, or first when `after` is -1.
    void LinkAfter(int node, int parent, int after);
    // Writes the document as UTF-8 text; with `refer_beyond_latin1` the
    // characters above U+00FF in data become character references, so the
    // text survives conversion to Latin-1.
    void Serialise(std::string& out, bool refer_beyond_latin1) const;

    // Nodes live in one vector and refer to each other by index, so neither
    // building nor destroying a document recurses.
    std::vector<Node> nodes_;
    int first_top_ = -1;
    int last_top_ = -1;
    int parent_ = -1;
    int current_ = -1;
    bool well_formed_ = false;
    Encoding encoding_ = Encoding::Utf8;
    Result result_;
};

}  // namespace vantrel
