#include "keys/display_text.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/language.h"
#include "keys/key_function.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using K = KeyFunctionKind;

// Every fallback expectation compares against this text, so a result that uses no text id is easy
// to recognise.
constexpr const char* kStored = "stored text";

// Profile and key_code stay fixed, so the cases differ only in kind, value and desc.
KeyAssignment Row(KeyFunctionKind kind, int value, const std::string& desc = kStored) {
    KeyAssignment row;
    row.profile = 1;
    row.key_code = 4;
    row.macro_type = static_cast<int>(kind);
    row.macro_value = value;
    row.macro_desc = desc;
    return row;
}

// A program folder of the test's own with language files written into it.
class LanguageFolder {
public:
    // Writes an [LAN] section of id=text lines to language/<id>.lan and creates the folder first.
    // For example, {31: "x"} gives "[LAN]\n31=x\n".
    void Write(int language, const std::map<int, std::string>& texts) const {
        std::string file = "[LAN]\n";
        for (const auto& [id, text] : texts) file += std::to_string(id) + "=" + text + "\n";
        std::filesystem::create_directories(dir_.path() / "language");
        test::WriteFileBytes(dir_.path() / "language" / (std::to_string(language) + ".lan"), file);
    }
    Language In(int language) const { return Language(dir_.path(), language); }

private:
    test::TempDir dir_;
};

// Every id a function text can come from, each with a text naming its id.
std::map<int, std::string> MarkedTexts(const std::string& tag) {
    // Ids 100 to 200, plus 31, 32, 36 and 351, each get tag followed by the id. Tag "en" and id
    // 117 give "en117", so a result names the id it came from.
    std::map<int, std::string> texts;
    for (int id = 100; id <= 200; ++id) texts[id] = tag + std::to_string(id);
    for (const int id : {31, 32, 36, 351}) texts[id] = tag + std::to_string(id);
    return texts;
}

struct TextCase {
    KeyFunctionKind kind;
    int value;
    int text_id;  // 0: the stored macro_desc
};

// Every row of the display table, and the unlisted values next to them.
const std::vector<TextCase> kTextCases = {
    {K::Mouse, 1, 106},     {K::Mouse, 2, 108},     {K::Mouse, 3, 107},     {K::Mouse, 4, 111},
    {K::Mouse, 5, 109},     {K::Mouse, 6, 110},     {K::Mouse, 7, 112},     {K::Mouse, 8, 113},
    {K::Mouse, 9, 114},     {K::Mouse, 10, 115},    {K::Mouse, 0, 0},       {K::Mouse, 11, 0},
    {K::Keyboard, 4, 0},    {K::Keyboard, 0, 0},
    {K::Media, 1, 120},     {K::Media, 2, 121},     {K::Media, 3, 124},     {K::Media, 4, 122},
    {K::Media, 5, 123},     {K::Media, 6, 117},     {K::Media, 7, 118},     {K::Media, 8, 119},
    {K::Media, 9, 0},
    {K::Dpi, 1, 0},         {K::Dpi, 2, 0},         {K::Dpi, 3, 0},
    {K::Special, 1, 151},   {K::Special, 2, 0},     {K::Special, 3, 152},   {K::Special, 4, 153},
    {K::Special, 5, 154},   {K::Special, 6, 155},   {K::Special, 7, 0},
    {K::Parametric, 5, 161}, {K::Parametric, 255, 161},
    {K::Shortcut, 1, 127},  {K::Shortcut, 2, 128},  {K::Shortcut, 3, 129},  {K::Shortcut, 4, 130},
    {K::Shortcut, 5, 131},  {K::Shortcut, 6, 132},  {K::Shortcut, 7, 133},  {K::Shortcut, 8, 134},
    {K::Shortcut, 9, 31},   {K::Shortcut, 10, 32},  {K::Shortcut, 11, 36},  {K::Shortcut, 12, 0},
    {K::Disabled, 1, 139},  {K::Disabled, 0, 139},
};

// For text_id 0 the row's desc is expected, otherwise "en" followed by the id; Media 6 gives
// "en117". The streamed kind and value name a failing case.
TEST(DisplayText, EachFunctionShowsItsTextOrTheStoredDescription) {
    LanguageFolder folder;
    folder.Write(1033, MarkedTexts("en"));
    const Language language = folder.In(1033);
    for (const TextCase& c : kTextCases) {
        const std::string expected = c.text_id == 0 ? kStored : "en" + std::to_string(c.text_id);
        EXPECT_EQ(DisplayText(Row(c.kind, c.value), language), expected)
            << "kind " << static_cast<int>(c.kind) << " value " << c.value;
    }
}

// SetCurrent changes the language of the same Language object, and the same row then reads "zh117"
// instead of "en117".
TEST(DisplayText, FollowsTheCurrentLanguage) {
    LanguageFolder folder;
    folder.Write(1033, MarkedTexts("en"));
    folder.Write(2052, MarkedTexts("zh"));
    Language language = folder.In(1033);
    EXPECT_EQ(DisplayText(Row(K::Media, 6), language), "en117");
    language.SetCurrent(2052);
    EXPECT_EQ(DisplayText(Row(K::Media, 6), language), "zh117");
}

// Kinds 0, 10 and -2 must give the stored desc, even though value 1 has a text under Mouse.
TEST(DisplayText, KindsTheProgramDoesNotKnowShowTheStoredDescription) {
    LanguageFolder folder;
    folder.Write(1033, MarkedTexts("en"));
    KeyAssignment row = Row(K::Mouse, 1);
    for (const int kind : {0, 10, -2}) {
        row.macro_type = kind;
        EXPECT_EQ(DisplayText(row, folder.In(1033)), kStored) << "kind " << kind;
    }
}

// Only the 2052 file is written, with 351 marked "NEW". A name starting with the English custom
// word gets "NEW" in its place. "Jump" has neither word and stays as stored.
TEST(DisplayText, MacroShowsItsStoredNameTranslated) {
    LanguageFolder folder;
    folder.Write(2052, {{351, "NEW"}, {31, "unused"}});
    const Language language = folder.In(2052);
    EXPECT_EQ(DisplayText(Row(K::Macro, 3, "Custom 3 Copy"), language), "NEW 3 \xE5\xA4\x8D\xE5\x88\xB6");
    EXPECT_EQ(DisplayText(Row(K::Macro, 3, "Jump"), language), "Jump");
}

// Every case with a text id runs against the source data files for 1033 and 2052. Each result must
// be neither empty nor the stored desc.
TEST(DisplayText, ShippedLanguageFilesNameEveryFixedFunction) {
    for (const int id : {1033, 2052}) {
        const Language language(test::SourceDataDir(), id);
        for (const TextCase& c : kTextCases) {
            if (c.text_id == 0) continue;
            const std::string text = DisplayText(Row(c.kind, c.value), language);
            EXPECT_FALSE(text.empty()) << "language " << id << " text " << c.text_id;
            EXPECT_NE(text, kStored) << "language " << id << " text " << c.text_id;
        }
    }
}

// Pins a few exact words of the source data files, so a change in them shows up here.
TEST(DisplayText, ShippedLanguageFilesGiveTheExpectedWords) {
    const Language english(test::SourceDataDir(), 1033);
    EXPECT_EQ(DisplayText(Row(K::Mouse, 1), english), "Left click");
    EXPECT_EQ(DisplayText(Row(K::Shortcut, 9), english), "Copy");
    EXPECT_EQ(DisplayText(Row(K::Disabled, 1), english), "Disabled");
    EXPECT_EQ(DisplayText(Row(K::Macro, 1, "\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89 2"), english), "Custom 2");

    const Language chinese(test::SourceDataDir(), 2052);
    EXPECT_EQ(DisplayText(Row(K::Mouse, 1), chinese), "\xE5\xB7\xA6\xE9\x94\xAE\xE5\x8D\x95\xE5\x87\xBB");
    EXPECT_EQ(DisplayText(Row(K::Macro, 1, "Custom 3 Copy"), chinese),
              "\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89 3 \xE5\xA4\x8D\xE5\x88\xB6");
}

// ---- keyboard display text ----

TEST(KeyboardDisplayText, LaterModifiersAreAppendedWithAPlusAndNoSpaceBeforeIt) {
    // Modifiers appear in argument order: Shift, Ctrl, Win, Alt. Each one after the first is
    // joined by "+ ", so Shift, Ctrl and Alt give "Shift+ Ctrl+ Alt".
    EXPECT_EQ(KeyboardDisplayText(true, true, false, false, ""), "Shift+ Ctrl");
    EXPECT_EQ(KeyboardDisplayText(true, true, false, true, ""), "Shift+ Ctrl+ Alt");
    EXPECT_EQ(KeyboardDisplayText(true, true, true, true, ""), "Shift+ Ctrl+ Win+ Alt");
    EXPECT_EQ(KeyboardDisplayText(false, true, true, false, ""), "Ctrl+ Win");
}

TEST(KeyboardDisplayText, ASingleModifierIsItsPlainWord) {
    EXPECT_EQ(KeyboardDisplayText(true, false, false, false, ""), "Shift");
    EXPECT_EQ(KeyboardDisplayText(false, true, false, false, ""), "Ctrl");
    EXPECT_EQ(KeyboardDisplayText(false, false, true, false, ""), "Win");
    EXPECT_EQ(KeyboardDisplayText(false, false, false, true, ""), "Alt");
}

// A key after modifiers is joined by " + " with a space on both sides, unlike the "+ " between
// modifiers: Shift, Alt and F5 give "Shift+ Alt + F5".
TEST(KeyboardDisplayText, ModifiersAndKeyAreJoinedBySpacedPlus) {
    EXPECT_EQ(KeyboardDisplayText(false, true, false, false, "A"), "Ctrl + A");
    EXPECT_EQ(KeyboardDisplayText(true, false, false, true, "F5"), "Shift+ Alt + F5");
}

// With no modifiers the key stands alone. With neither modifiers nor key the result is empty.
TEST(KeyboardDisplayText, AKeyAloneOrNothingAtAll) {
    EXPECT_EQ(KeyboardDisplayText(false, false, false, false, "Page Up"), "Page Up");
    EXPECT_EQ(KeyboardDisplayText(false, false, false, false, ""), "");
}

// ---- macro names on the key page ----

constexpr const char* kCustomSimplified = "\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89";       // 自定义
constexpr const char* kCustomTraditional = "\xE8\x87\xAA\xE5\xAE\x9A\xE7\xBE\xA9";      // 自定義
constexpr const char* kCustomJapanese = "\xE3\x82\xAB\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xA0";  // カスタム
constexpr const char* kCustomRussian =
    "\xD0\x9F\xD0\xBE\xD0\xBB\xD1\x8C\xD0\xB7\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x82";  // Пользоват
constexpr const char* kCopySimplified = "\xE5\xA4\x8D\xE5\x88\xB6";              // 复制
constexpr const char* kCopyTraditional = "\xE8\xA4\x87\xE8\xA3\xBD";             // 複製
constexpr const char* kCopyRussian =
    "\xD0\x9A\xD0\xBE\xD0\xBF\xD0\xB8\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x82\xD1\x8C";  // Копировать

// Turns a byte constant into std::string so it can be joined to literals with +.
std::string S(const char* text) { return text; }

class KeyPageMacroNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Text 351 is marked, so a replacement shows where it came from;
        // text 31 must not be used: the key page has its own copy patterns.
        for (const int id : {2052, 1033, 1028, 1041, 1049, 1031}) {
            folder_.Write(id, {{351, "<" + std::to_string(id) + ">"}, {31, "(31)"}});
        }
    }
    std::string Shown(const std::string& name, int language) const {
        return KeyPageMacroName(name, folder_.In(language));
    }

    LanguageFolder folder_;
};

// Under 2052 both words of the English name are rewritten. "Custom" becomes the marked text 351,
// and "Copy" becomes kCopySimplified, not text 31.
TEST_F(KeyPageMacroNameTest, EnglishCustomAndCopyShowInSimplifiedChinese) {
    EXPECT_EQ(Shown("Custom 3 Copy", 2052), "<2052> 3 " + S(kCopySimplified));
}

// In the case with kCustomRussian followed by more Cyrillic letters, only kCustomRussian's own
// bytes are replaced and the rest of the word stays, so the match is a plain prefix.
TEST_F(KeyPageMacroNameTest, EachLanguageReplacesTheOtherLanguagesCustomWords) {
    EXPECT_EQ(Shown(S(kCustomTraditional) + " 1", 2052), "<2052> 1");
    EXPECT_EQ(Shown(S(kCustomJapanese) + " 1", 2052), "<2052> 1");
    EXPECT_EQ(Shown(S(kCustomRussian) + "\xD0\xB5\xD0\xBB\xD1\x8C 1", 2052), "<2052>\xD0\xB5\xD0\xBB\xD1\x8C 1");
    EXPECT_EQ(Shown(S(kCustomSimplified) + " 2", 1033), "<1033> 2");
    EXPECT_EQ(Shown(S(kCustomRussian) + " 2", 1033), "<1033> 2");
    EXPECT_EQ(Shown("Custom 4", 1028), "<1028> 4");
    EXPECT_EQ(Shown(S(kCustomJapanese) + " 4", 1028), "<1028> 4");
    EXPECT_EQ(Shown(S(kCustomTraditional) + " 5", 1041), "<1041> 5");
    EXPECT_EQ(Shown(S(kCustomSimplified) + " 5", 1041), "<1041> 5");
    EXPECT_EQ(Shown(S(kCustomJapanese) + " 6", 1049), "<1049> 6");
    EXPECT_EQ(Shown("Custom 6", 1049), "<1049> 6");
}

// Each of 2052, 1033, 1028, 1041 and 1049 keeps the custom word these cases give as its own.
TEST_F(KeyPageMacroNameTest, ALanguageLeavesItsOwnCustomWordAlone) {
    EXPECT_EQ(Shown(S(kCustomSimplified) + " 1", 2052), S(kCustomSimplified) + " 1");
    EXPECT_EQ(Shown("Custom 1", 1033), "Custom 1");
    EXPECT_EQ(Shown(S(kCustomTraditional) + " 1", 1028), S(kCustomTraditional) + " 1");
    EXPECT_EQ(Shown(S(kCustomJapanese) + " 1", 1041), S(kCustomJapanese) + " 1");
    EXPECT_EQ(Shown(S(kCustomRussian) + " 1", 1049), S(kCustomRussian) + " 1");
}

// "CustomCustom" shows that the rewrite is done once, at the start. "My Custom" shows that a word
// later in the name is not touched.
TEST_F(KeyPageMacroNameTest, OnlyTheLeadingWordIsReplacedAndOnlyOnce) {
    EXPECT_EQ(Shown("CustomCustom", 2052), "<2052>Custom");
    EXPECT_EQ(Shown("My Custom", 2052), "My Custom");
}

// A trailing copy word from another language is replaced by the current language's fixed word.
// Under 1033, "Jump " plus kCopySimplified gives "Jump Copy".
TEST_F(KeyPageMacroNameTest, ACopyWordOfAnotherLanguageTakesTheCurrentPattern) {
    EXPECT_EQ(Shown("Jump " + S(kCopySimplified), 1033), "Jump Copy");
    EXPECT_EQ(Shown("Jump " + S(kCopyRussian), 1033), "Jump Copy");
    EXPECT_EQ(Shown("Jump Copy", 1028), "Jump " + S(kCopyTraditional));
    EXPECT_EQ(Shown("Jump " + S(kCopySimplified), 1041), "Jump " + S(kCopyTraditional));
    EXPECT_EQ(Shown("Jump " + S(kCopyTraditional), 1049), "Jump " + S(kCopyRussian));
    EXPECT_EQ(Shown("Jump " + S(kCopyTraditional), 2052), "Jump " + S(kCopySimplified));
}

// A name ending in the current language's own copy word stays as stored, even with no space before
// that word.
TEST_F(KeyPageMacroNameTest, ALanguagesOwnCopyWordIsLeftAsStored) {
    EXPECT_EQ(Shown("Jump" + S(kCopySimplified), 2052), "Jump" + S(kCopySimplified));
    EXPECT_EQ(Shown("JumpCopy", 1033), "JumpCopy");
    EXPECT_EQ(Shown("Jump" + S(kCopyTraditional), 1028), "Jump" + S(kCopyTraditional));
    EXPECT_EQ(Shown("Jump" + S(kCopyTraditional), 1041), "Jump" + S(kCopyTraditional));
    EXPECT_EQ(Shown("Jump" + S(kCopyRussian), 1049), "Jump" + S(kCopyRussian));
}

TEST_F(KeyPageMacroNameTest, BothRulesApplyToOneName) {
    EXPECT_EQ(Shown(S(kCustomSimplified) + " 7 " + S(kCopySimplified), 1049),
              "<1049> 7 " + S(kCopyRussian));
    EXPECT_EQ(Shown(S(kCustomJapanese) + " 8 Copy", 1028), "<1028> 8 " + S(kCopyTraditional));
}

// The rewrite takes the copy word together with at most one space before it, and puts back one
// space and the new word. "JumpCopy" gains a space, "Jump  Copy" keeps its first space, and a bare
// "Copy" becomes a space and the word.
TEST_F(KeyPageMacroNameTest, OnlyTheOneSeparatingSpaceIsDropped) {
    EXPECT_EQ(Shown("JumpCopy", 2052), "Jump " + S(kCopySimplified));
    EXPECT_EQ(Shown("Jump  Copy", 2052), "Jump  " + S(kCopySimplified));
    EXPECT_EQ(Shown("Copy", 2052), " " + S(kCopySimplified));
}

// Only a copy word that ends the name is matched; at the start or inside a longer word it stays.
TEST_F(KeyPageMacroNameTest, ACopyWordElsewhereInTheNameIsLeftAlone) {
    EXPECT_EQ(Shown("Copy of jump", 2052), "Copy of jump");
    EXPECT_EQ(Shown("Copyist", 2052), "Copyist");
}

// Under 1031 names come back as stored, byte for byte, even when they hold other languages' words.
TEST_F(KeyPageMacroNameTest, OtherLanguagesShowTheStoredName) {
    EXPECT_EQ(Shown("Custom 3 Copy", 1031), "Custom 3 Copy");
    EXPECT_EQ(Shown(S(kCustomSimplified) + " 3 " + S(kCopySimplified), 1031),
              S(kCustomSimplified) + " 3 " + S(kCopySimplified));
}

// ---- macro names on the macro page ----

class MacroListNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Write(1033, {{351, "<351>"}, {31, "<31>"}});
        folder_.Write(1041, {{351, "[351]"}, {31, "[31]"}});
    }
    std::string Shown(const std::string& name, int language = 1033) const {
        return MacroListName(name, folder_.In(language));
    }

    LanguageFolder folder_;
};

// Either the English or the kCustomSimplified custom word becomes text 351 from the current file.
TEST_F(MacroListNameTest, EnglishOrSimplifiedCustomWordBecomesText351) {
    EXPECT_EQ(Shown("Custom 2"), "<351> 2");
    EXPECT_EQ(Shown(S(kCustomSimplified) + " 2"), "<351> 2");
}

// The copy word, with or without a space before it, becomes one space and text 31. "Custom 2 Copy"
// shows both rewrites together.
TEST_F(MacroListNameTest, EnglishOrSimplifiedCopyWordBecomesText31AfterOneSpace) {
    EXPECT_EQ(Shown("Jump Copy"), "Jump <31>");
    EXPECT_EQ(Shown("Jump" + S(kCopySimplified)), "Jump <31>");
    EXPECT_EQ(Shown("Custom 2 Copy"), "<351> 2 <31>");
}

// Words such as kCustomJapanese, kCopyRussian and kCopyTraditional are not matched here, unlike on
// the key page.
TEST_F(MacroListNameTest, OtherLanguagesWordsAreNotRecognised) {
    EXPECT_EQ(Shown(S(kCustomJapanese) + " 1"), S(kCustomJapanese) + " 1");
    EXPECT_EQ(Shown("Jump " + S(kCopyRussian)), "Jump " + S(kCopyRussian));
    EXPECT_EQ(Shown("Jump " + S(kCopyTraditional)), "Jump " + S(kCopyTraditional));
}

// Under 1041 the same rules take their texts from that language's file.
TEST_F(MacroListNameTest, WorksTheSameInAnyLanguageWithThatLanguagesTexts) {
    EXPECT_EQ(Shown("Custom 2 Copy", 1041), "[351] 2 [31]");
}

// Names without either word stay as stored, and an empty name stays empty.
TEST_F(MacroListNameTest, NamesWithoutTheWordsStayAsStored) {
    EXPECT_EQ(Shown("Jump"), "Jump");
    EXPECT_EQ(Shown(""), "");
}

}  // namespace
}  // namespace vantrel
