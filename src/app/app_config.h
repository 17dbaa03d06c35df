#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace vantrel {

// The language part and the instance name of "config.xml":
//   <config>
//     <language.info default_lan="2052"> <lan value="1033"/> <lan value="2052"/> </language.info>
//     <software caption="Vantrel" .../>
//   </config>
// Element and attribute names are case-sensitive; anything else is ignored.
struct AppConfig {
    // The identifiers that have a language file (a value that does not parse
    // gives 0).
    std::set<int> languages;
    // `default_lan`; superseded at start-up by the language choice.
    int default_language = 0;
    // The `caption` of `software`; empty when the file has none.
    std::string instance_name;
    // True when the file was read and its root is `config`.
    bool loaded = false;
};

// Reads the file. A missing or malformed file, or one whose root is not
// `config`, gives an empty AppConfig. `software` is searched forward from
// `language.info`, so it counts only when it comes after it (or when there
// is no `language.info`).
AppConfig ReadAppConfig(const std::filesystem::path& config_file);

}  // namespace vantrel
