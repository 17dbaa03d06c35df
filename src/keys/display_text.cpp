/*
 * Turns stored key assignments and macro names into the text shown in the current language.
 * DisplayText looks up a function's kind and value in fixed tables of language text ids and falls
 * back to the stored description, while macros go through KeyPageMacroName. The two macro-name
 * functions replace a recognised leading "custom" word with text 351 and rebuild a name ending in
 * a "copy" word. They differ in which words they recognise and which copy word they append.
 */
#include "keys/display_text.h"

#include <optional>
#include <string_view>

#include "app/language.h"
#include "keys/key_function.h"

namespace vantrel {

namespace {

// Text ids of the functions with a fixed name.
struct FunctionText {
    KeyFunctionKind kind;
    int value;
    int text_id;
};

// The first matching pair wins. Pairs not listed here, such as Special with value 2, fall through
// to kKindTexts and then to the stored description.
constexpr FunctionText kFunctionTexts[] = {
    {KeyFunctionKind::Mouse, 1, 106},     {KeyFunctionKind::Mouse, 2, 108},
    {KeyFunctionKind::Mouse, 3, 107},     {KeyFunctionKind::Mouse, 4, 111},
    {KeyFunctionKind::Mouse, 5, 109},     {KeyFunctionKind::Mouse, 6, 110},
    {KeyFunctionKind::Mouse, 7, 112},     {KeyFunctionKind::Mouse, 8, 113},
    {KeyFunctionKind::Mouse, 9, 114},     {KeyFunctionKind::Mouse, 10, 115},
    {KeyFunctionKind::Media, 1, 120},     {KeyFunctionKind::Media, 2, 121},
    {KeyFunctionKind::Media, 3, 124},     {KeyFunctionKind::Media, 4, 122},
    {KeyFunctionKind::Media, 5, 123},     {KeyFunctionKind::Media, 6, 117},
    {KeyFunctionKind::Media, 7, 118},     {KeyFunctionKind::Media, 8, 119},
    {KeyFunctionKind::Special, 1, 151},   {KeyFunctionKind::Special, 3, 152},
    {KeyFunctionKind::Special, 4, 153},   {KeyFunctionKind::Special, 5, 154},
    {KeyFunctionKind::Special, 6, 155},   {KeyFunctionKind::Shortcut, 1, 127},
    {KeyFunctionKind::Shortcut, 2, 128},  {KeyFunctionKind::Shortcut, 3, 129},
    {KeyFunctionKind::Shortcut, 4, 130},  {KeyFunctionKind::Shortcut, 5, 131},
    {KeyFunctionKind::Shortcut, 6, 132},  {KeyFunctionKind::Shortcut, 7, 133},
    {KeyFunctionKind::Shortcut, 8, 134},  {KeyFunctionKind::Shortcut, 9, 31},
    {KeyFunctionKind::Shortcut, 10, 32},  {KeyFunctionKind::Shortcut, 11, 36},
};

// Kinds with one text whatever their values.
struct KindText {
    KeyFunctionKind kind;
    int text_id;
};

// Matched on the kind alone, and only after no exact pair in kFunctionTexts has matched.
constexpr KindText kKindTexts[] = {
    {KeyFunctionKind::Parametric, 161},
    {KeyFunctionKind::Disabled, 139},
};

constexpr int kCustomTextId = 351;  // the current language's word that starts new macro names
constexpr int kCopyTextId = 31;     // the current language's word that ends copied macro names

constexpr std::string_view kCustomEnglish = "Custom";
constexpr std::string_view kCustomSimplified = "自定义";
constexpr std::string_view kCustomTraditional = "自定義";
constexpr std::string_view kCustomJapanese = "カスタム";
constexpr std::string_view kCustomRussian = "Пользоват";

constexpr std::string_view kCopyEnglish = "Copy";
constexpr std::string_view kCopySimplified = "复制";
// Traditional Chinese and Japanese share this word, so languages 1028 and 1041 both skip it as
// their own.
constexpr std::string_view kCopyTraditional = "複製";  // also the Japanese word
constexpr std::string_view kCopyRussian = "Копировать";

// The key page recognises macro names made under any of these languages.
// Each language looks for the other languages' "custom" words in its own
// order, and for every "copy" word but its own.
struct NameLanguage {
    int language;
    std::string_view foreign_custom[4];
    std::string_view copy;
};

// Each list leaves out the language's own "custom" word, and the order decides which prefix is
// tried first; under 2052, "Custom 3" gets text 351 in place of "Custom".
constexpr NameLanguage kNameLanguages[] = {
    {2052, {kCustomEnglish, kCustomTraditional, kCustomJapanese, kCustomRussian}, kCopySimplified},
    {1033, {kCustomSimplified, kCustomTraditional, kCustomJapanese, kCustomRussian}, kCopyEnglish},
    {1028, {kCustomSimplified, kCustomEnglish, kCustomJapanese, kCustomRussian}, kCopyTraditional},
    {1041, {kCustomSimplified, kCustomEnglish, kCustomTraditional, kCustomRussian}, kCopyTraditional},
    {1049, {kCustomSimplified, kCustomEnglish, kCustomTraditional, kCustomJapanese}, kCopyRussian},
};

constexpr std::string_view kCopyWords[] = {kCopyEnglish, kCopySimplified, kCopyTraditional, kCopyRussian};

// The macro page knows only the English and Simplified Chinese words.
constexpr std::string_view kListCustomWords[] = {kCustomEnglish, kCustomSimplified};
constexpr std::string_view kListCopyWords[] = {kCopyEnglish, kCopySimplified};

std::optional<int> FunctionTextId(KeyFunctionKind kind, int value) {
    for (const FunctionText& entry : kFunctionTexts) {
        if (entry.kind == kind && entry.value == value) return entry.text_id;
    }
    for (const KindText& entry : kKindTexts) {
        if (entry.kind == kind) return entry.text_id;
    }
    return std::nullopt;
}

const NameLanguage* FindNameLanguage(int language) {
    for (const NameLanguage& entry : kNameLanguages) {
        if (entry.language == language) return &entry;
    }
    return nullptr;
}

// `name` with a leading `word` replaced by `replacement`; nullopt when it
// does not start with `word`.
std::optional<std::string> ReplacePrefix(std::string_view name, std::string_view word,
                                         const std::string& replacement) {
    if (!name.starts_with(word)) return std::nullopt;
    // The rest is kept as it is: "Custom 3" with the replacement "自定义" gives "自定义 3".
    return replacement + std::string(name.substr(word.size()));
}

// The part of `name` before a trailing `word`, less the one space that
// separates them; nullopt when `name` does not end with `word`.
std::optional<std::string> StemBefore(std::string_view name, std::string_view word) {
    if (!name.ends_with(word)) return std::nullopt;
    std::string_view stem = name.substr(0, name.size() - word.size());
    // Only one space is dropped: "Macro Copy" gives "Macro".
    if (stem.ends_with(' ')) stem.remove_suffix(1);
    return std::string(stem);
}

template <typename Words>
std::string WithCustomWord(const std::string& name, const Words& words, const Language& language) {
    for (std::string_view word : words) {
        // Only the first word that matches is replaced; the rest of the name is not searched
        // again.
        if (auto replaced = ReplacePrefix(name, word, language.Text(kCustomTextId))) return *replaced;
    }
    return name;
}

template <typename Words>
std::string WithCopyWord(const std::string& name, const Words& words, std::string_view exclude,
                         std::string_view own_copy) {
    for (std::string_view word : words) {
        // Skipping the current language's own copy word leaves names already in that language
        // unchanged; MacroListName passes an empty view, which matches none of the words.
        if (word == exclude) continue;
        // "Macro Copy" with "复制" as the copy word gives "Macro 复制".
        if (auto stem = StemBefore(name, word)) return *stem + " " + std::string(own_copy);
    }
    return name;
}

}  // namespace

std::string DisplayText(const KeyAssignment& row, const Language& language) {
    const auto kind = static_cast<KeyFunctionKind>(row.macro_type);
    // Macros are handled before the text tables, because their stored text is a user-given name.
    if (kind == KeyFunctionKind::Macro) return KeyPageMacroName(row.macro_desc, language);
    if (const auto text_id = FunctionTextId(kind, row.macro_value)) return language.Text(*text_id);
    return row.macro_desc;
}

std::string KeyboardDisplayText(bool shift, bool ctrl, bool win, bool alt, const std::string& keyName) {
    struct Modifier {
        bool checked;
        std::string_view word;
    };
    const Modifier modifiers[] = {{shift, "Shift"}, {ctrl, "Ctrl"}, {win, "Win"}, {alt, "Alt"}};
    std::string text;
    for (const Modifier& modifier : modifiers) {
        if (!modifier.checked) continue;
        // No space goes before "+": Shift and Ctrl with key "A" give "Shift+ Ctrl + A".
        if (!text.empty()) text += "+ ";
        text += modifier.word;
    }
    if (text.empty()) return keyName;
    if (keyName.empty()) return text;
    return text + " + " + keyName;
}

std::string KeyPageMacroName(const std::string& name, const Language& language) {
    // An unlisted language leaves the name untouched; MacroListName has no such check.
    const NameLanguage* words = FindNameLanguage(language.Current());
    if (words == nullptr) return name;
    const std::string renamed = WithCustomWord(name, words->foreign_custom, language);
    // The language's own copy word is both the word skipped and the word appended.
    return WithCopyWord(renamed, kCopyWords, words->copy, words->copy);
}

std::string MacroListName(const std::string& name, const Language& language) {
    const std::string renamed = WithCustomWord(name, kListCustomWords, language);
    // Nothing is excluded here, and the appended word comes from the language file rather than a
    // fixed table.
    return WithCopyWord(renamed, kListCopyWords, std::string_view(), language.Text(kCopyTextId));
}

}  // namespace vantrel
