/*
 * Trims ASCII white space from both ends of a typed name, sanitises it as UTF-8, and rejects the
 * result when it is empty or too long.
 */
#include "keys/item_names.h"

#include "app/utf_text.h"

namespace vantrel {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::string> CheckedItemName(std::string_view typed) {
    while (!typed.empty() && IsSpace(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsSpace(typed.back())) typed.remove_suffix(1);
    // Sanitising comes after trimming, so the empty and length checks apply to the stored form.
    const std::string name = SanitiseUtf8(typed);
    if (name.empty() || Utf16Length(name) > kMaxItemNameUnits) return std::nullopt;
    return name;
}

}  // namespace vantrel
