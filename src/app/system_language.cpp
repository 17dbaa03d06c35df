/*
 * Turns POSIX locale names into language identifiers through a fixed table and finds the desktop's
 * locale in the environment. SystemUiLanguage takes the first set, non-empty variable of
 * kLocaleVariables, using only the first list entry of LANGUAGE. ParseLocale splits that name into
 * language, script and region. LanguageIdFromLocale then asks Lookup for the script row, then the
 * region row, then the language's row with an empty qualifier. Every path that finds nothing ends
 * on English (1033), and the tables are constant, so the functions share no state and can be
 * called in any order.
 */
#include "app/system_language.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace vantrel {

namespace {

// Compared byte for byte, so rows must be written in the cases that ParseLocale produces.
struct LocaleEntry {
    std::string_view language;  // lower case
    std::string_view qualifier;  // region or script, upper case; empty: the language's main identifier
    int id;
};

// Each language listed has an empty-qualifier row, so a known language with an unknown region
// still keeps its own identifier: "pt_PT" has no PT row and gives 2070.
constexpr std::array kLocaleTable{
    LocaleEntry{"en", "", 1033},     LocaleEntry{"en", "US", 1033},   LocaleEntry{"en", "GB", 2057},
    LocaleEntry{"en", "AU", 3081},   LocaleEntry{"en", "CA", 4105},   LocaleEntry{"en", "NZ", 5129},
    LocaleEntry{"en", "IE", 6153},   LocaleEntry{"en", "ZA", 7177},   LocaleEntry{"en", "IN", 16393},
    LocaleEntry{"zh", "", 2052},     LocaleEntry{"zh", "CN", 2052},   LocaleEntry{"zh", "SG", 2052},
    LocaleEntry{"zh", "HANS", 2052}, LocaleEntry{"zh", "TW", 1028},   LocaleEntry{"zh", "HK", 1028},
    LocaleEntry{"zh", "MO", 1028},   LocaleEntry{"zh", "HANT", 1028}, LocaleEntry{"ja", "", 1041},
    LocaleEntry{"ko", "", 1042},     LocaleEntry{"ru", "", 1049},     LocaleEntry{"de", "", 1031},
    LocaleEntry{"de", "AT", 3079},   LocaleEntry{"de", "CH", 2055},   LocaleEntry{"fr", "", 1036},
    LocaleEntry{"fr", "BE", 2060},   LocaleEntry{"fr", "CA", 3084},   LocaleEntry{"fr", "CH", 4108},
    LocaleEntry{"es", "", 3082},     LocaleEntry{"es", "MX", 2058},   LocaleEntry{"it", "", 1040},
    LocaleEntry{"pt", "", 2070},     LocaleEntry{"pt", "BR", 1046},   LocaleEntry{"pl", "", 1045},
    LocaleEntry{"nl", "", 1043},     LocaleEntry{"nl", "BE", 2067},   LocaleEntry{"tr", "", 1055},
    LocaleEntry{"uk", "", 1058},     LocaleEntry{"cs", "", 1029},     LocaleEntry{"sv", "", 1053},
    LocaleEntry{"da", "", 1030},     LocaleEntry{"fi", "", 1035},     LocaleEntry{"nb", "", 1044},
    LocaleEntry{"no", "", 1044},     LocaleEntry{"nn", "", 2068},     LocaleEntry{"el", "", 1032},
    LocaleEntry{"hu", "", 1038},     LocaleEntry{"ro", "", 1048},     LocaleEntry{"sk", "", 1051},
    LocaleEntry{"bg", "", 1026},     LocaleEntry{"hr", "", 1050},     LocaleEntry{"sl", "", 1060},
    LocaleEntry{"et", "", 1061},     LocaleEntry{"lv", "", 1062},     LocaleEntry{"lt", "", 1063},
    LocaleEntry{"he", "", 1037},     LocaleEntry{"ar", "", 1025},     LocaleEntry{"th", "", 1054},
    LocaleEntry{"vi", "", 1066},     LocaleEntry{"id", "", 1057},     LocaleEntry{"ms", "", 1086},
    LocaleEntry{"hi", "", 1081},     LocaleEntry{"fa", "", 1065},     LocaleEntry{"ca", "", 1027},
    LocaleEntry{"eu", "", 1069},     LocaleEntry{"gl", "", 1110},
};

constexpr int kEnglish = 1033;

// The variables that name the message language, strongest first.
constexpr std::array kLocaleVariables{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

struct ParsedLocale {
    std::string language;
    std::string region;
    std::string script;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// ASCII-only case change that does not depend on the C locale, which std::toupper would consult;
// all other bytes pass through unchanged.
std::string Cased(std::string_view text, bool upper) {
    std::string out(text);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "ll[_-]Script[_-]RR.codeset@modifier" in its parts; subtags of other
// shapes (variants, say) are ignored.
ParsedLocale ParseLocale(std::string_view locale) {
    // Codeset and modifier are cut off first, so "de_DE@euro" and "zh_CN.UTF-8" both reduce to
    // their ll_RR part.
    locale = locale.substr(0, locale.find_first_of(".@"));
    ParsedLocale parsed;
    // The first part is the language whatever its shape. Later parts are sorted by length: four
    // characters starting with a letter make a script, two or three make a region, and only the
    // first of each is kept. Example: "zh_Hant_TW" gives zh, HANT, TW.
    bool first = true;
    while (!locale.empty()) {
        const std::size_t end = locale.find_first_of("_-");
        const std::string_view part = locale.substr(0, end);
        locale.remove_prefix(end == std::string_view::npos ? locale.size() : end + 1);
        if (first) {
            parsed.language = Cased(part, false);
            first = false;
        } else if (part.size() == 4 && IsAsciiLetter(part[0]) && parsed.script.empty()) {
            parsed.script = Cased(part, true);
        } else if ((part.size() == 2 || part.size() == 3) && parsed.region.empty()) {
            parsed.region = Cased(part, true);
        }
    }
    return parsed;
}

std::optional<int> Lookup(std::string_view language, std::string_view qualifier) {
    for (const LocaleEntry& entry : kLocaleTable) {
        if (entry.language == language && entry.qualifier == qualifier) return entry.id;
    }
    return std::nullopt;
}

// Skips empty entries, so "::de:en" gives "de"; a value of only colons gives an empty view, and
// SystemUiLanguage then moves on to the next variable.
std::string_view FirstListEntry(std::string_view list) {
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        const std::string_view entry = list.substr(0, end);
        if (!entry.empty()) return entry;
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return {};
}

}  // namespace

int LanguageIdFromLocale(std::string_view locale) {
    const ParsedLocale parsed = ParseLocale(locale);
    // An empty language also covers names such as "_US" or ".UTF-8".
    if (parsed.language.empty() || parsed.language == "c" || parsed.language == "posix") return kEnglish;
    // Script is tried before region: "zh_Hant_CN" gives 1028 from the HANT row, not 2052 from CN.
    if (!parsed.script.empty()) {
        if (const auto id = Lookup(parsed.language, parsed.script)) return *id;
    }
    if (!parsed.region.empty()) {
        if (const auto id = Lookup(parsed.language, parsed.region)) return *id;
    }
    // An unknown region keeps the language's main identifier ("de_LU" gives 1031); an unknown
    // language gives English.
    return Lookup(parsed.language, "").value_or(kEnglish);
}

int SystemUiLanguage() {
    for (const char* variable : kLocaleVariables) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale = std::string_view(variable) == "LANGUAGE" ? FirstListEntry(value) : value;
        if (!locale.empty()) return LanguageIdFromLocale(locale);
    }
    return kEnglish;
}

}  // namespace vantrel
