#pragma once

#include <string>

#include "store/records.h"

namespace vantrel {

class Language;

// The text shown for a button's function on the mouse picture and in the
// lists, in the current language. Fixed functions take their text from the
// language file; keyboard keys, DPI functions and any value the program
// does not know show the row's stored macro_desc, and macros show their
// stored name after KeyPageMacroName.
std::string DisplayText(const KeyAssignment& row, const Language& language);

// The macro_desc of a keyboard function: the checked modifiers in the order
// Shift, Ctrl, Windows, Alt, the first as its word ("Shift", "Ctrl", "Win",
// "Alt") and each later one appended as "+ Ctrl", "+ Win" or "+ Alt" with no
// space before it; then " + " and the key name. Either part alone stands
// alone; "" when both are empty.
std::string KeyboardDisplayText(bool shift, bool ctrl, bool win, bool alt, const std::string& keyName);

// A macro name as the key page shows it. For the languages 2052, 1033,
// 1028, 1041 and 1049, a name that starts with another of these languages'
// word for "custom" gets the current language's word (text 351) in its
// place, and a name that ends with another language's word for "copy" is
// rebuilt with the current language's copy pattern. Other languages, and
// names that match neither, are shown as stored.
std::string KeyPageMacroName(const std::string& name, const Language& language);

// A macro name as the macro page's lists show it: a leading "Custom" or
// "自定义" becomes text 351, and a trailing "Copy" or "复制" (with the one
// space before it) becomes " " and text 31. The stored name is not changed.
std::string MacroListName(const std::string& name, const Language& language);

}  // namespace vantrel
