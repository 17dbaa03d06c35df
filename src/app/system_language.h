#pragma once

#include <string_view>

namespace vantrel {

// The desktop's user-interface language as a Windows language identifier,
// which is what the language files are named after.

// A POSIX locale name ("zh_CN.UTF-8", "de_DE@euro", "en-US", "zh_Hant_TW")
// to its language identifier. The code set and modifier are ignored; a
// script subtag (Hans, Hant) decides over the region; a region the table
// does not know falls back to the language's main identifier. "C", "POSIX"
// and anything unrecognised give English (1033).
int LanguageIdFromLocale(std::string_view locale);

// The language the desktop shows messages in: the first of LANGUAGE (its
// first entry when it is a colon-separated list), LC_ALL, LC_MESSAGES and
// LANG that is set and not empty, mapped by LanguageIdFromLocale. English
// when none is set.
int SystemUiLanguage();

}  // namespace vantrel
