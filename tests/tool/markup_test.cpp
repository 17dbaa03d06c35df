/*
 * Exercises Markup, a cursor-based XML document: SetText or LoadFile parse text into a tree,
 * FindNext moves the cursor to the next sibling element of a given name at the current level,
 * EnterElement and LeaveElement go down and up a level, and ResetPos returns to the top. Reading
 * goes through GetTagName and GetAttribute, building through AppendElement and SetAttribute, and
 * output through GetDoc or SaveFile, which lay the tree out again with two-space indentation and
 * CRLF line ends. A parse that fails still leaves the part that was read walkable, and GetResult
 * reports the fault's kind, message and offset. Files are read as UTF-8, UTF-8 with BOM, UTF-16 in
 * either byte order, or Latin-1, and are saved back in the encoding that was found or declared.
 */
#include "tool/markup.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using namespace std::literals;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Ends in CRLF, the same line end GetDoc writes, so a document that begins with it compares equal
// to its own output.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Splits each UTF-16 code unit into its high and low byte and emits them in the chosen order, with
// no BOM; for example '<' (0x003C) gives 3C 00 little-endian and 00 3C big-endian.
std::string Utf16Bytes(std::u16string_view text, bool big_endian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

// The `n` attributes of every `name` element at the cursor's level.
std::vector<std::string> Walk(Markup& doc, std::string_view name) {
    std::vector<std::string> values;
    // A successful FindNext makes the match current, so each pass reads the element just found;
    // the loop ends on the first failure, which leaves the last match current, as the first test
    // checks.
    while (doc.FindNext(name)) {
        values.push_back(doc.GetAttribute("n"));
    }
    return values;
}

// ---------------------------------------------------------------------------

TEST(MarkupCursor, FindNextWalksEverySiblingOfTheNameAndStopsOnTheLast) {
    Markup doc;
    // The `other` element sits between the items and must be skipped by name, not end the walk.
    ASSERT_TRUE(doc.SetText("<list><item n=\"1\"/><other n=\"x\"/><item n=\"2\"/><item n=\"3\"/></list>"));
    ASSERT_TRUE(doc.FindNext("list"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(Walk(doc, "item"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(doc.GetTagName(), "item");
    EXPECT_EQ(doc.GetAttribute("n"), "3");
}

TEST(MarkupCursor, FindNextAfterAFailedSearchDoesNotMove) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<list><item n=\"1\"/><item n=\"2\"/></list>"));
    doc.FindNext("list");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindNext("item"));
    // A failed search leaves the cursor where it was, so the next search for `item` still starts
    // after item 1.
    EXPECT_FALSE(doc.FindNext("missing"));
    EXPECT_EQ(doc.GetAttribute("n"), "1");
    ASSERT_TRUE(doc.FindNext("item"));
    EXPECT_EQ(doc.GetAttribute("n"), "2");
}

TEST(MarkupCursor, FindNextSearchesOnlyAfterTheCurrentElement) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<list><a n=\"1\"/><b n=\"2\"/><a n=\"3\"/></list>"));
    doc.FindNext("list");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindNext("b"));
    // The search for `a` starts after `b`, so it skips the first `a` and lands on n="3"; nothing
    // named `b` follows, so the last search fails and the cursor stays put.
    ASSERT_TRUE(doc.FindNext("a"));
    EXPECT_EQ(doc.GetAttribute("n"), "3");
    EXPECT_FALSE(doc.FindNext("b"));
    EXPECT_EQ(doc.GetAttribute("n"), "3");
}

TEST(MarkupCursor, OnlyElementsBecomeCurrent) {
    Markup doc;
    // The declaration, comments, processing instructions, text and CDATA are not elements, so
    // neither `xml` nor the `item` hidden inside the CDATA section can ever be found, and an empty
    // name matches nothing.
    ASSERT_TRUE(doc.SetText("<?xml version=\"1.0\"?><!-- item --><list>text<?item x?><!-- c -->"
                            "<item n=\"1\"/><![CDATA[<item n=\"9\"/>]]>more<item n=\"2\"/></list>"));
    EXPECT_FALSE(doc.FindNext(""));
    EXPECT_FALSE(doc.FindNext("xml"));
    ASSERT_TRUE(doc.FindNext("list"));
    doc.EnterElement();
    EXPECT_FALSE(doc.FindNext(""));
    EXPECT_EQ(Walk(doc, "item"), (std::vector<std::string>{"1", "2"}));
}

TEST(MarkupCursor, EnterElementLeavesNoCurrentElement) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root a=\"1\"><child a=\"2\"/></root>"));
    ASSERT_TRUE(doc.FindNext("root"));
    // Entering puts the cursor inside `root` before its first child, with no current element, so
    // attribute and tag reads come back empty and a second EnterElement has nothing to enter.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetAttribute("a"), "");
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_FALSE(doc.EnterElement());
}

TEST(MarkupCursor, EnterElementWithoutCurrentElementIsFalse) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root><child/></root>"));
    // With no current element there is nothing to enter, and the later search for `child` runs at
    // the top level, where only `root` lives.
    EXPECT_FALSE(doc.EnterElement());
    EXPECT_FALSE(doc.FindNext("child"));
}

TEST(MarkupCursor, LeaveElementAtTheTopLevelIsFalse) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root/>"));
    // At the top level there is no parent, whether or not an element is current, and the failed
    // call leaves `root` current.
    EXPECT_FALSE(doc.LeaveElement());
    ASSERT_TRUE(doc.FindNext("root"));
    EXPECT_FALSE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), "root");
}

TEST(MarkupCursor, LeaveElementMakesTheParentCurrentAndTheWalkGoesOnAfterIt) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root><group n=\"a\"><x n=\"x1\"/></group><group n=\"b\"/></root>"));
    doc.FindNext("root");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindNext("group"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindNext("x"));
    // Leaving makes the enclosing `group` current again, so the following FindNext continues among
    // its siblings and finds group "b".
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetAttribute("n"), "a");
    ASSERT_TRUE(doc.FindNext("group"));
    EXPECT_EQ(doc.GetAttribute("n"), "b");
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), "root");
    EXPECT_FALSE(doc.LeaveElement());
}

TEST(MarkupCursor, ResetPosAndSetTextReturnToTheTopLevel) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root><child/></root>"));
    doc.FindNext("root");
    doc.EnterElement();
    doc.FindNext("child");
    // Back at the top level with no current element, so `root` can be found again from the start.
    doc.ResetPos();
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_FALSE(doc.LeaveElement());
    EXPECT_TRUE(doc.FindNext("root"));

    doc.EnterElement();
    // SetText also resets the cursor to the top level of the new text, even though the cursor was
    // inside `root`.
    ASSERT_TRUE(doc.SetText("<other/>"));
    EXPECT_FALSE(doc.LeaveElement());
    EXPECT_TRUE(doc.FindNext("other"));
}

TEST(MarkupCursor, MissingAttributesAndElementsReadAsEmpty) {
    Markup doc;
    // Before any text is set the document is empty, and reads are empty rather than failing.
    EXPECT_EQ(doc.GetAttribute("a"), "");
    EXPECT_FALSE(doc.FindNext("root"));
    ASSERT_TRUE(doc.SetText("<root a=\"1\"/>"));
    // After SetText no element is current until FindNext picks one.
    EXPECT_EQ(doc.GetAttribute("a"), "");
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("b"), "");
    EXPECT_EQ(doc.GetAttribute("a"), "1");
}

// ---------------------------------------------------------------------------

TEST(MarkupAttributes, AcceptsSingleDoubleAndUnquotedValues) {
    Markup doc;
    // Both quote styles, unquoted values and blanks around `=` are accepted; an attribute with no
    // value reads empty, the same as a missing one.
    ASSERT_TRUE(doc.SetText("<root a='x \"y\"' b=\"it's\" c=plain d = \"spaced\" e/>"));
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("a"), "x \"y\"");
    EXPECT_EQ(doc.GetAttribute("b"), "it's");
    EXPECT_EQ(doc.GetAttribute("c"), "plain");
    EXPECT_EQ(doc.GetAttribute("d"), "spaced");
    EXPECT_EQ(doc.GetAttribute("e"), "");
}

TEST(MarkupAttributes, SetAttributeReplacesInPlaceAndAddsNewOnesAtTheEnd) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root z=\"1\" a=\"2\"/>"));
    doc.FindNext("root");
    ASSERT_TRUE(doc.SetAttribute("z", "9"));
    ASSERT_TRUE(doc.SetAttribute("m", "3"));
    EXPECT_EQ(doc.GetAttribute("z"), "9");
    // A replaced attribute keeps its place and a new one goes last, and GetDoc always writes
    // values in double quotes.
    EXPECT_EQ(doc.GetDoc(), "<root z=\"9\" a=\"2\" m=\"3\"/>\r\n");
}

TEST(MarkupAttributes, SetAttributeNeedsACurrentElementAndAName) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root/>"));
    // Refused while no element is current; once `root` is current, names that are empty, hold a
    // blank, begin with a digit or hold a quote are refused too, and the document text stays
    // unchanged.
    EXPECT_FALSE(doc.SetAttribute("a", "1"));
    doc.FindNext("root");
    EXPECT_FALSE(doc.SetAttribute("", "1"));
    EXPECT_FALSE(doc.SetAttribute("two words", "1"));
    EXPECT_FALSE(doc.SetAttribute("9lives", "1"));
    EXPECT_FALSE(doc.SetAttribute("a\"b", "1"));
    EXPECT_EQ(doc.GetDoc(), "<root/>\r\n");
}

TEST(MarkupAttributes, SpecialCharactersAreWrittenAsEntitiesAndReadBackUnchanged) {
    TempDir dir;
    // The value already holds the text `&amp;`, which must be escaped once more so that reading it
    // back gives the five characters, not a single ampersand.
    const std::string value = "Tom & \"Jerry\" <'x'> a&amp;b";
    Markup doc;
    doc.SetText(kDeclaration);
    ASSERT_TRUE(doc.AppendElement("root"));
    ASSERT_TRUE(doc.SetAttribute("name", value));
    ASSERT_TRUE(doc.SaveFile(dir / "out.xml"));

    const std::string bytes = ReadFileBytes(dir / "out.xml");
    // Every one of the five special characters is written as its named entity, including the
    // apostrophe inside a double-quoted value.
    EXPECT_NE(bytes.find("name=\"Tom &amp; &quot;Jerry&quot; &lt;&apos;x&apos;&gt; a&amp;amp;b\""),
              std::string::npos)
        << bytes;

    Markup reread;
    ASSERT_TRUE(reread.LoadFile(dir / "out.xml"));
    ASSERT_TRUE(reread.FindNext("root"));
    EXPECT_EQ(reread.GetAttribute("name"), value);
}

TEST(MarkupAttributes, TabsAndLineBreaksInValuesSurviveAReload) {
    Markup doc;
    ASSERT_TRUE(doc.AppendElement("root"));
    // A tab, CR and LF inside a value must come back byte for byte after GetDoc and SetText.
    ASSERT_TRUE(doc.SetAttribute("v", "a\tb\r\nc"));
    Markup reread;
    ASSERT_TRUE(reread.SetText(doc.GetDoc()));
    reread.FindNext("root");
    EXPECT_EQ(reread.GetAttribute("v"), "a\tb\r\nc");
}

TEST(MarkupAttributes, InvalidUtf8AndNullsInAValueAreCleanedBeforeStoring) {
    Markup doc;
    ASSERT_TRUE(doc.AppendElement("root"));
    // The four bytes hold a NUL and a byte that cannot start UTF-8; the NUL is dropped and the bad
    // byte becomes the UTF-8 replacement character.
    ASSERT_TRUE(doc.SetAttribute("v", std::string_view("a\0b\xFF", 4)));
    EXPECT_EQ(doc.GetAttribute("v"), "ab\xEF\xBF\xBD");
}

// ---------------------------------------------------------------------------

TEST(MarkupEntities, NamedEntitiesAndCharacterReferencesAreDecoded) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root v=\"&lt;&gt;&amp;&apos;&quot;&#65;&#x4E2D;&#x1F600;&#0065;\"/>"));
    doc.FindNext("root");
    // Decimal and hex references, including a leading zero in `&#0065;` and a code point beyond
    // the BMP, are turned into UTF-8.
    EXPECT_EQ(doc.GetAttribute("v"), "<>&'\"A\xE4\xB8\xAD\xF0\x9F\x98\x80" "A");
}

TEST(MarkupEntities, UndecodableReferencesAreKeptAsText) {
    // Each text must read back as written: unknown names, surrogate code points, zero, values
    // above the Unicode range or too large to hold, bad digits, an uppercase X, a missing
    // semicolon, empty references and a bare ampersand.
    const std::vector<std::string> kept = {
        "&foo;", "&#xD800;", "&#xdfff;", "&#0;", "&#x0;", "&#x110000;", "&#99999999999999;",
        "&#12a;", "&#X41;", "&amp", "&#;", "&#x;", "&;", "&", "a & b",
    };
    for (const std::string& text : kept) {
        Markup doc;
        ASSERT_TRUE(doc.SetText("<root v=\"" + text + "\"/>")) << text;
        doc.FindNext("root");
        EXPECT_EQ(doc.GetAttribute("v"), text);
    }
}

TEST(MarkupEntities, ATruncatedReferenceAtTheEndOfTheTextStaysText) {
    Markup doc;
    // The unquoted value runs to the end of the text, so the tag never closes; the parse fails,
    // yet `root` is kept with the truncated reference as its literal value.
    EXPECT_FALSE(doc.SetText("<root v=&#x"));
    EXPECT_EQ(doc.GetResult().kind, "unterminated_tag_syntax");
    ASSERT_TRUE(doc.FindNext("root"));
    EXPECT_EQ(doc.GetAttribute("v"), "&#x");

    EXPECT_FALSE(doc.SetText("<root>x&#x"));
    // The broken reference in text is kept as literal text, its ampersand is escaped on writing,
    // and the unclosed `root` gets its end tag.
    EXPECT_EQ(doc.GetDoc(), "<root>x&amp;#x</root>\r\n");
    EXPECT_FALSE(doc.SetText("<root>&"));
    EXPECT_EQ(doc.GetDoc(), "<root>&amp;</root>\r\n");
}

TEST(MarkupEntities, TextIsDecodedAndEscapedAgainOnWriting) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root>a &lt; b &amp;&amp; c &gt; d &#x4E2D;</root>"));
    // Entities are decoded on reading and `<`, `&` and `>` are escaped again on writing, while a
    // character reference is written as the plain UTF-8 character.
    EXPECT_EQ(doc.GetDoc(), "<root>a &lt; b &amp;&amp; c &gt; d \xE4\xB8\xAD</root>\r\n");
}

// ---------------------------------------------------------------------------

TEST(MarkupBuilding, AppendElementOnAnEmptyDocumentMakesTheRoot) {
    Markup doc;
    // A declaration alone has no root, so SetText fails, but the declaration is kept and
    // AppendElement then makes the root right after it.
    EXPECT_FALSE(doc.SetText(kDeclaration));
    EXPECT_EQ(doc.GetResult().kind, "no_root_element");
    ASSERT_TRUE(doc.AppendElement("root"));
    EXPECT_EQ(doc.GetTagName(), "root");
    EXPECT_EQ(doc.GetDoc(), std::string(kDeclaration) + "<root/>\r\n");
}

TEST(MarkupBuilding, ASecondRootIsRefused) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root/>"));
    // Only one top-level element is allowed, so a second one is refused whether or not the root is
    // current, and neither the cursor nor the text changes.
    EXPECT_FALSE(doc.AppendElement("other"));
    doc.FindNext("root");
    EXPECT_FALSE(doc.AppendElement("other"));
    EXPECT_EQ(doc.GetTagName(), "root");
    EXPECT_EQ(doc.GetDoc(), "<root/>\r\n");
}

TEST(MarkupBuilding, AppendElementWithoutCurrentGoesToTheEndOfTheLevel) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root><item n=\"1\"/><item n=\"2\"/></root>"));
    doc.FindNext("root");
    doc.EnterElement();
    // Inside `root` with no current element, the new element goes after the last child and becomes
    // current, so SetAttribute lands on it.
    ASSERT_TRUE(doc.AppendElement("item"));
    ASSERT_TRUE(doc.SetAttribute("n", "3"));
    doc.ResetPos();
    doc.FindNext("root");
    doc.EnterElement();
    EXPECT_EQ(Walk(doc, "item"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(MarkupBuilding, AppendElementInsertsRightAfterTheCurrentElement) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root><item n=\"1\"/><item n=\"3\"/></root>"));
    doc.FindNext("root");
    doc.EnterElement();
    doc.FindNext("item");
    // With item 1 current the new element goes right after it and becomes current, so the next
    // FindNext moves on to item 3.
    ASSERT_TRUE(doc.AppendElement("item"));
    doc.SetAttribute("n", "2");
    ASSERT_TRUE(doc.FindNext("item"));
    EXPECT_EQ(doc.GetAttribute("n"), "3");
    doc.LeaveElement();
    // Leaving makes `root` current, and entering again restarts the walk before its first child.
    doc.EnterElement();
    EXPECT_EQ(Walk(doc, "item"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(MarkupBuilding, AppendElementIntoAnEnteredEmptyElement) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root><box/></root>"));
    doc.FindNext("root");
    doc.EnterElement();
    doc.FindNext("box");
    doc.EnterElement();
    ASSERT_TRUE(doc.AppendElement("inner"));
    ASSERT_TRUE(doc.AppendElement("inner2"));
    // Appending into the empty `<box/>` turns it into a start and end tag pair; the second append
    // follows the first because the first is current, and each level adds two spaces of indent.
    EXPECT_EQ(doc.GetDoc(), "<root>\r\n  <box>\r\n    <inner/>\r\n    <inner2/>\r\n  </box>\r\n</root>\r\n");
}

TEST(MarkupBuilding, AppendElementRefusesBadNames) {
    Markup doc;
    // Refused: empty, leading digit, blank, angle brackets, slash and invalid UTF-8; a colon,
    // underscore, hyphen, dot and later digits are accepted.
    for (const std::string_view name : {"", "1a", "a b", "a<", "a>", "a/b", "\xFF"}) {
        EXPECT_FALSE(doc.AppendElement(name)) << name;
    }
    EXPECT_TRUE(doc.AppendElement("ns:key_name-2.x"));
}

TEST(MarkupBuilding, AppendElementRefusesToNestDeeperThanTheLimit) {
    Markup doc;
    // Builds a chain of exactly kMaxDepth nested elements, so one more level inside the deepest is
    // refused.
    for (int depth = 1; depth <= Markup::kMaxDepth; ++depth) {
        ASSERT_TRUE(doc.AppendElement("e")) << depth;
        ASSERT_TRUE(doc.EnterElement());
    }
    EXPECT_FALSE(doc.AppendElement("e"));
    Markup reread;
    // The deepest tree the builder allows must also parse without a fault.
    EXPECT_TRUE(reread.SetText(doc.GetDoc())) << reread.GetResult().message;
}

TEST(MarkupBuilding, ABuiltDocumentSavesAndReloadsToTheSameTreeAtAnyTime) {
    TempDir dir;
    Markup doc;
    doc.SetText(kDeclaration);
    ASSERT_TRUE(doc.AppendElement("profile"));
    doc.SetAttribute("version", "1");
    doc.SetAttribute("name", "Ünïcødé 中");
    // Saved while the root has no children yet, to check that a partly built document saves and
    // reloads too.
    ASSERT_TRUE(doc.SaveFile(dir / "early.xml"));
    doc.EnterElement();
    for (const char* key : {"left", "right", "middle"}) {
        ASSERT_TRUE(doc.AppendElement("key"));
        doc.SetAttribute("zeta", key);
        doc.SetAttribute("alpha", "a");
        doc.SetAttribute("mid", "m");
        doc.EnterElement();
        doc.AppendElement("code");
        doc.SetAttribute("value", "0x01");
        doc.LeaveElement();
    }
    ASSERT_TRUE(doc.SaveFile(dir / "late.xml"));

    Markup early;
    ASSERT_TRUE(early.LoadFile(dir / "early.xml"));
    early.FindNext("profile");
    EXPECT_EQ(early.GetAttribute("name"), "Ünïcødé 中");

    Markup late;
    ASSERT_TRUE(late.LoadFile(dir / "late.xml")) << late.GetResult().message;
    // Parsing the saved file and writing it again gives the same text, and attributes keep the
    // order they were set in rather than being sorted.
    EXPECT_EQ(late.GetDoc(), doc.GetDoc());
    EXPECT_NE(late.GetDoc().find("<key zeta=\"left\" alpha=\"a\" mid=\"m\">"), std::string::npos);
    late.FindNext("profile");
    late.EnterElement();
    std::vector<std::string> keys;
    while (late.FindNext("key")) {
        keys.push_back(late.GetAttribute("zeta"));
        late.EnterElement();
        ASSERT_TRUE(late.FindNext("code"));
        EXPECT_EQ(late.GetAttribute("value"), "0x01");
        late.LeaveElement();
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"left", "right", "middle"}));
}

TEST(MarkupBuilding, TheLayoutKeepsTheDeclarationAndIndentsChildren) {
    Markup doc;
    // Blank text between elements is dropped and replaced by the layout's own indentation, while
    // an element that holds text, here `c`, stays on a single line with its inline children.
    ASSERT_TRUE(doc.SetText(std::string(kDeclaration) +
                            "<root>  <!-- note -->\n\n<a x=\"1\"><b/></a>\t<c>text <i>in</i> line</c></root>"));
    EXPECT_EQ(doc.GetDoc(), std::string(kDeclaration) +
                                "<root>\r\n"
                                "  <!-- note -->\r\n"
                                "  <a x=\"1\">\r\n"
                                "    <b/>\r\n"
                                "  </a>\r\n"
                                "  <c>text <i>in</i> line</c>\r\n"
                                "</root>\r\n");
}

TEST(MarkupBuilding, WritingTwiceGivesTheSameText) {
    Markup doc;
    // The DOCTYPE with a `>` inside its internal subset and the CDATA section are copied through
    // as written, so the output is stable under a second parse.
    doc.SetText("<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e '>'>]>\n<r a=b>x<![CDATA[ <y> ]]>"
                "<s><t/> </s>&#32;<u/></r><!-- after -->");
    const std::string first = doc.GetDoc();
    Markup again;
    again.SetText(first);
    EXPECT_EQ(again.GetDoc(), first);
    EXPECT_NE(first.find("<!DOCTYPE r [<!ENTITY e '>'>]>"), std::string::npos);
    EXPECT_NE(first.find("<![CDATA[ <y> ]]>"), std::string::npos);
}

TEST(MarkupBuilding, SaveFileIntoAMissingFolderIsFalse) {
    TempDir dir;
    Markup doc;
    doc.AppendElement("root");
    // The folder does not exist, so saving fails with false.
    EXPECT_FALSE(doc.SaveFile(dir / "missing" / "out.xml"));
}

TEST(MarkupBuilding, AMovedFromDocumentIsEmptyAndUsable) {
    Markup doc;
    ASSERT_TRUE(doc.SetText("<root a=\"1\"><c/></root>"));
    doc.FindNext("root");
    // The cursor moves with the content, so `root` is still current in the new object, while the
    // source is left empty and accepts a new root.
    Markup moved(std::move(doc));
    EXPECT_EQ(moved.GetAttribute("a"), "1");
    EXPECT_TRUE(moved.IsWellFormed());
    EXPECT_EQ(doc.GetDoc(), "");  // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(doc.FindNext("root"));
    EXPECT_TRUE(doc.AppendElement("fresh"));

    Markup assigned;
    // Move assignment likewise carries the cursor and empties the source.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetTagName(), "root");
    EXPECT_FALSE(moved.FindNext("root"));  // NOLINT(bugprone-use-after-move)
}

// ---------------------------------------------------------------------------

TEST(MarkupErrors, EachSyntaxFaultHasItsKind) {
    // Pairs of input and the fault kind it must give: a `<` that starts no valid tag is
    // first_tag_syntax, an end tag with no open element is lone_end_tag, and an element that is
    // never closed is unended_start_tag.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<root><item a='1'", "unterminated_tag_syntax"},
        {"<root></root", "unterminated_tag_syntax"},
        {"<root><?pi never closed</root>", "unterminated_tag_syntax"},
        {"<root>1 < 2</root>", "first_tag_syntax"},
        {"<!DOCTYPE root [ <!ENTITY x 'y'> <root/>", "doctype_tag_syntax"},
        {"<root><!FOO bar></root>", "exclamation_tag_syntax"},
        {"<root><!-- never closed</root>", "comment_tag_syntax"},
        {"<root><!- x></root>", "comment_tag_syntax"},
        {"<root><![CDATA[abc</root>", "cdata_section_syntax"},
        {"<root><![IGNORE[x]]></root>", "cdata_section_syntax"},
        {"<root/></extra>", "lone_end_tag"},
        {"<root></b></root>", "lone_end_tag"},
        {"<root><a><b></a></root>", "unended_start_tag"},
        {"<root><a>", "unended_start_tag"},
        {"", "no_root_element"},
        {"<?xml version='1.0'?><!-- only a comment -->", "no_root_element"},
        {"<a/><b/>", "root_has_sibling"},
    };
    for (const auto& [text, kind] : cases) {
        Markup doc;
        EXPECT_FALSE(doc.SetText(text)) << text;
        EXPECT_FALSE(doc.IsWellFormed()) << text;
        EXPECT_EQ(doc.GetResult().kind, kind) << text;
    }
}

TEST(MarkupErrors, TwoTopLevelElementsAreNotWellFormedButBothCanBeWalked) {
    TempDir dir;
    WriteFileBytes(dir / "two.xml", "<a n=\"1\"/>\n<b n=\"2\"/>\n");
    Markup doc;
    // The load reports the second top-level element as a fault, yet keeps both so each can be
    // found.
    EXPECT_FALSE(doc.LoadFile(dir / "two.xml"));
    EXPECT_EQ(doc.GetResult().kind, "root_has_sibling");
    EXPECT_TRUE(doc.FindNext("a"));
    EXPECT_TRUE(doc.FindNext("b"));
    EXPECT_EQ(doc.GetAttribute("n"), "2");
}

TEST(MarkupErrors, TheMessageCarriesTheOffsetInUtf16Units) {
    Markup doc;
    // The fault is the stray `</x>`; the offset counts UTF-16 units, so `<r a='` is 6, the
    // three-byte character 1, the four-byte character 2 (a surrogate pair) and `'>` 2, giving 11,
    // where a byte count would give 15.
    EXPECT_FALSE(doc.SetText("<r a='\xE4\xB8\xAD\xF0\x9F\x98\x80'></x></r>"));
    EXPECT_EQ(doc.GetResult().kind, "lone_end_tag");
    EXPECT_EQ(doc.GetResult().offset, 11u);
    EXPECT_NE(doc.GetResult().message.find("11"), std::string::npos) << doc.GetResult().message;
}

TEST(MarkupErrors, TheFirstFaultIsTheOneRecorded) {
    Markup doc;
    // The stray `</x>` at offset 6, right after `<root>`, is recorded, and the later second root
    // `<b/>` does not replace it.
    EXPECT_FALSE(doc.SetText("<root></x><a/></root><b/>"));
    EXPECT_EQ(doc.GetResult().kind, "lone_end_tag");
    EXPECT_EQ(doc.GetResult().offset, 6u);
}

TEST(MarkupErrors, AnOuterEndTagEndsTheInnerElements) {
    Markup doc;
    // The `</a>` also ends the open `b`, so `b` stays a child of `a` with its attribute and `c`
    // becomes a sibling of `a` under `root`.
    EXPECT_FALSE(doc.SetText("<root><a><b n=\"1\"></a><c/></root>"));
    EXPECT_EQ(doc.GetResult().kind, "unended_start_tag");
    doc.FindNext("root");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindNext("a"));
    ASSERT_TRUE(doc.FindNext("c"));
    doc.ResetPos();
    doc.FindNext("root");
    doc.EnterElement();
    doc.FindNext("a");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindNext("b"));
    EXPECT_EQ(doc.GetAttribute("n"), "1");
}

TEST(MarkupErrors, ADocumentThatStopsParsingCanBeWalkedAsFarAsItWasRead) {
    Markup doc;
    // The quote opened for `c` never closes and takes in the rest of the text, yet `a` and `b`
    // read before it are kept.
    EXPECT_FALSE(doc.SetText("<root><a n=\"1\"/><b n=\"2\" c=\"unclosed/></root>"));
    EXPECT_EQ(doc.GetResult().kind, "unterminated_tag_syntax");
    doc.FindNext("root");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindNext("a"));
    ASSERT_TRUE(doc.FindNext("b"));
    EXPECT_EQ(doc.GetAttribute("n"), "2");
}

TEST(MarkupErrors, ALiteralLessThanIsKeptAsText) {
    Markup doc;
    EXPECT_FALSE(doc.SetText("<root>1 < 2</root>"));
    // The stray `<` that caused first_tag_syntax is kept as text and escaped on output.
    EXPECT_EQ(doc.GetDoc(), "<root>1 &lt; 2</root>\r\n");
}

TEST(MarkupErrors, ADoctypeWithAnInternalSubsetIsSkipped) {
    Markup doc;
    // A `>` inside a quoted identifier, inside an entity value and inside a comment in the
    // internal subset must not end the DOCTYPE.
    ASSERT_TRUE(doc.SetText("<!DOCTYPE root SYSTEM \"a>b\" [\n<!ENTITY x \"]>\">\n<!-- ]> -->\n]>\n"
                            "<root n=\"1\"/>"));
    ASSERT_TRUE(doc.FindNext("root"));
    EXPECT_EQ(doc.GetAttribute("n"), "1");
}

TEST(MarkupErrors, AMissingFileIsAReadError) {
    TempDir dir;
    Markup doc;
    ASSERT_TRUE(doc.SetText("<old/>"));
    // A failed load also drops the text loaded before, so `old` is gone; naming a folder instead
    // of a file is a read error as well.
    EXPECT_FALSE(doc.LoadFile(dir / "absent.xml"));
    EXPECT_EQ(doc.GetResult().kind, "file_read_error");
    EXPECT_FALSE(doc.FindNext("old"));
    EXPECT_FALSE(doc.LoadFile(dir.path()));
    EXPECT_EQ(doc.GetResult().kind, "file_read_error");
}

// ---------------------------------------------------------------------------

TEST(MarkupDepth, DeepNestingIsRefusedWithoutCrashing) {
    constexpr int kDepth = 100000;
    std::string text;
    // Seven bytes per level: three for `<e>` and four for `</e>`.
    text.reserve(kDepth * 7);
    for (int i = 0; i < kDepth; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < kDepth; ++i) {
        text += "</e>";
    }
    {
        Markup doc;
        EXPECT_FALSE(doc.SetText(text));
        EXPECT_EQ(doc.GetResult().kind, "nesting_too_deep");
        int depth = 0;
        // Counts one per level entered; the loop stops when FindNext fails inside the deepest
        // element that was kept.
        while (doc.FindNext("e") && doc.EnterElement()) {
            ++depth;
        }
        EXPECT_EQ(depth, Markup::kMaxDepth);
        Markup reread;
        // The truncated tree that was kept writes out as text that parses cleanly.
        EXPECT_TRUE(reread.SetText(doc.GetDoc()));
    }  // destroying the document must not recurse either
}

TEST(MarkupDepth, NestingUpToTheLimitIsWellFormed) {
    std::string text;
    // Exactly kMaxDepth levels are accepted, so the limit includes its own value.
    for (int i = 0; i < Markup::kMaxDepth; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < Markup::kMaxDepth; ++i) {
        text += "</e>";
    }
    Markup doc;
    EXPECT_TRUE(doc.SetText(text)) << doc.GetResult().message;
}

// ---------------------------------------------------------------------------

TEST(MarkupEncoding, Utf8WithoutDeclarationOrBomIsReadAsUtf8) {
    TempDir dir;
    // Valid UTF-8 with no declaration or BOM is taken as UTF-8 and reports no fault.
    WriteFileBytes(dir / "plain.xml", "<root v=\"caf\xC3\xA9 \xE4\xB8\xAD\"/>");
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "plain.xml"));
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Utf8);
    EXPECT_EQ(doc.GetResult().kind, "");
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("v"), "caf\xC3\xA9 \xE4\xB8\xAD");
}

TEST(MarkupEncoding, InvalidUtf8WithoutDeclarationIsReadAsLatin1) {
    TempDir dir;
    // The lone 0xE9 byte is not valid UTF-8, so the file is read as Latin-1 without a fault, and
    // GetAttribute gives the character back as UTF-8.
    WriteFileBytes(dir / "old.xml", "<root v=\"caf\xE9\"/>");
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "old.xml"));
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Latin1);
    EXPECT_EQ(doc.GetResult().kind, "");
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("v"), "caf\xC3\xA9");
}

TEST(MarkupEncoding, InvalidUtf8InADeclaredUtf8FileIsReplacedAndNoted) {
    TempDir dir;
    // The declaration makes UTF-8 binding, so the bad byte is replaced instead of switching to
    // Latin-1.
    WriteFileBytes(dir / "bad.xml", std::string(kDeclaration) + "<root v=\"a\xFF" "b\"/>");
    Markup doc;
    EXPECT_TRUE(doc.LoadFile(dir / "bad.xml"));
    EXPECT_TRUE(doc.IsWellFormed());
    EXPECT_EQ(doc.GetResult().kind, "conversion_loss");
    // The bad byte sits 10 bytes after the declaration, just past `<root v="a`.
    EXPECT_EQ(doc.GetResult().offset, kDeclaration.size() + 10);
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("v"), "a\xEF\xBF\xBD" "b");
}

TEST(MarkupEncoding, ASyntaxFaultOutranksAConversionLoss) {
    Markup doc;
    // The file holds both a byte that is not UTF-8 and a nesting fault, and the syntax fault is
    // the one reported.
    EXPECT_FALSE(doc.SetText("<root v=\"\xC0\"><a></root></x>"));
    EXPECT_EQ(doc.GetResult().kind, "unended_start_tag");
}

TEST(MarkupEncoding, Utf16LittleEndianWithBomIsReadAndSavedAsUtf16) {
    TempDir dir;
    // Little-endian with a BOM, holding one BMP character and one that needs a surrogate pair;
    // both read back as UTF-8.
    WriteFileBytes(dir / "le.xml", "\xFF\xFE" + Utf16Bytes(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                                          u"<root v=\"\u4E2D\U0001F600\"/>",
                                                          false));
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "le.xml")) << doc.GetResult().message;
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Utf16LE);
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("v"), "\xE4\xB8\xAD\xF0\x9F\x98\x80");

    doc.SetAttribute("w", "x");
    ASSERT_TRUE(doc.SaveFile(dir / "le2.xml"));
    const std::string bytes = ReadFileBytes(dir / "le2.xml");
    // Saving keeps UTF-16LE: the BOM, then `<` as its two little-endian bytes.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    Markup reread;
    ASSERT_TRUE(reread.LoadFile(dir / "le2.xml"));
    reread.FindNext("root");
    EXPECT_EQ(reread.GetAttribute("v"), "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(reread.GetAttribute("w"), "x");
}

TEST(MarkupEncoding, Utf16BigEndianWithBomIsReadAndSavedAsUtf16BigEndian) {
    TempDir dir;
    WriteFileBytes(dir / "be.xml", "\xFE\xFF" + Utf16Bytes(u"<root v=\"\u00E9\u4E2D\"/>", true));
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "be.xml"));
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Utf16BE);
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("v"), "\xC3\xA9\xE4\xB8\xAD");
    ASSERT_TRUE(doc.SaveFile(dir / "be2.xml"));
    EXPECT_EQ(ReadFileBytes(dir / "be2.xml").substr(0, 4), std::string("\xFE\xFF\0<", 4));
}

TEST(MarkupEncoding, UnpairedSurrogatesAndAnOddByteAreReplacedAndNoted) {
    TempDir dir;
    std::string bytes = "\xFF\xFE" + Utf16Bytes(u"<root v=\"", false);
    bytes += std::string("\x00\xD8", 2);  // a high surrogate with no low one
    bytes += Utf16Bytes(u"x\"/>", false);
    // A trailing odd byte cannot form a full UTF-16 unit.
    bytes += "\x01";
    WriteFileBytes(dir / "broken.xml", bytes);
    Markup doc;
    EXPECT_TRUE(doc.LoadFile(dir / "broken.xml"));
    EXPECT_EQ(doc.GetResult().kind, "conversion_loss");
    // The offset counts UTF-16 units after the BOM: the lone surrogate follows the 9 units of
    // `<root v="`.
    EXPECT_EQ(doc.GetResult().offset, 9u);
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("v"), "\xEF\xBF\xBDx");
}

TEST(MarkupEncoding, Utf16WithoutBomIsRecognisedByItsDeclaration) {
    TempDir dir;
    // With no BOM, the byte pattern of the leading declaration is what marks the file as UTF-16LE.
    WriteFileBytes(dir / "nobom.xml", Utf16Bytes(u"<?xml version=\"1.0\"?><root v=\"\u4E2D\"/>", false));
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "nobom.xml"));
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Utf16LE);
    doc.FindNext("root");
    EXPECT_EQ(doc.GetAttribute("v"), "\xE4\xB8\xAD");
}

TEST(MarkupEncoding, Utf8BomIsKeptOnSaving) {
    TempDir dir;
    WriteFileBytes(dir / "bom.xml", "\xEF\xBB\xBF<root v=\"\xC3\xA9\"/>");
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "bom.xml"));
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Utf8Bom);
    ASSERT_TRUE(doc.SaveFile(dir / "bom2.xml"));
    // The BOM is written again at the start of the saved file.
    EXPECT_EQ(ReadFileBytes(dir / "bom2.xml"), "\xEF\xBB\xBF<root v=\"\xC3\xA9\"/>\r\n");
}

TEST(MarkupEncoding, DeclaredLatin1IsReadAndWrittenAsLatin1) {
    TempDir dir;
    // All three declared names are read as Latin1.
    for (const char* name : {"ISO-8859-1", "latin1", "windows-1252"}) {
        const std::string declaration = std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?>";
        WriteFileBytes(dir / "latin.xml", declaration + "<root v=\"caf\xE9\"/>");
        Markup doc;
        ASSERT_TRUE(doc.LoadFile(dir / "latin.xml")) << name;
        EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Latin1) << name;
        doc.FindNext("root");
        EXPECT_EQ(doc.GetAttribute("v"), "caf\xC3\xA9") << name;
    }
    // Reloads the file last written, the one declared windows-1252.
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "latin.xml"));
    doc.FindNext("root");
    doc.SetAttribute("w", "\xE4\xB8\xAD\xC3\xA9");
    ASSERT_TRUE(doc.SaveFile(dir / "latin2.xml"));
    const std::string bytes = ReadFileBytes(dir / "latin2.xml");
    // Saving stays Latin-1: a character that fits is one byte, and one that does not becomes a
    // decimal character reference that reads back as the same UTF-8.
    EXPECT_NE(bytes.find("v=\"caf\xE9\" w=\"&#20013;\xE9\""), std::string::npos) << bytes;
    Markup reread;
    ASSERT_TRUE(reread.LoadFile(dir / "latin2.xml"));
    reread.FindNext("root");
    EXPECT_EQ(reread.GetAttribute("w"), "\xE4\xB8\xAD\xC3\xA9");
}

TEST(MarkupEncoding, NullCharactersAreRemoved) {
    TempDir dir;
    // NUL bytes inside the tag name, inside the value and after the root are dropped without any
    // fault being reported.
    WriteFileBytes(dir / "nul.xml", std::string("<ro\0ot v=\"a\0b\"/>\0"sv));
    Markup doc;
    ASSERT_TRUE(doc.LoadFile(dir / "nul.xml"));
    EXPECT_EQ(doc.GetResult().kind, "");
    ASSERT_TRUE(doc.FindNext("root"));
    EXPECT_EQ(doc.GetAttribute("v"), "ab");
}

TEST(MarkupEncoding, SetTextTakesTheFileEncodingFromTheDeclaration) {
    TempDir dir;
    Markup doc;
    // SetText takes the encoding from the declaration, so the save writes UTF-16LE with a BOM.
    doc.SetText("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<root/>");
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Utf16LE);
    ASSERT_TRUE(doc.SaveFile(dir / "wide.xml"));
    EXPECT_EQ(ReadFileBytes(dir / "wide.xml").substr(0, 4), std::string("\xFF\xFE<\0", 4));

    // A UTF-8 declaration switches the encoding back, and the saved file then has no BOM.
    doc.SetText(kDeclaration);
    EXPECT_EQ(doc.GetEncoding(), Markup::Encoding::Utf8);
    doc.AppendElement("root");
    ASSERT_TRUE(doc.SaveFile(dir / "narrow.xml"));
    EXPECT_EQ(ReadFileBytes(dir / "narrow.xml"), std::string(kDeclaration) + "<root/>\r\n");
}

}  // namespace
}  // namespace vantrel
