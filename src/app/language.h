#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace vantrel {

class Registry;
class LanguageTexts;

// The user-interface language: the program directory that holds the
// language files and the identifier (a Windows language identifier such as
// 1033 or 2052) of the current one. Texts live in the section "LAN" of
// <program directory>/language/<id>.lan, one decimal text identifier per key.
class Language {
public:
    static constexpr int kEnglish = 1033;

    Language();
    Language(std::filesystem::path program_dir, int current);
    // The worker reads texts while the window may switch the language, so
    // the current identifier is atomic and copies take its value. Copies
    // share the texts read so far.
    Language(const Language& other);
    Language& operator=(const Language& other);
    ~Language();

    // The text with identifier `id` in the current language file, at most
    // 259 UTF-16 units long; empty when the file, the section or the key is
    // missing. The file's texts are read once and again only when the file
    // changes on disk (its modification time or size), so a lookup still
    // sees what the file holds now. Safe from any thread.
    std::string Text(int id) const;
    // Every text of the current language file by identifier, read in one go
    // (for reloading all texts of a window). Keys that are not plain decimal
    // identifiers are left out, as Text could never ask for them.
    std::map<int, std::string> AllTexts() const;

    void SetCurrent(int language_id) { current_.store(language_id); }
    int Current() const { return current_.load(); }
    const std::filesystem::path& ProgramDir() const { return program_dir_; }
    // The file that Text reads.
    std::filesystem::path FilePath() const;

private:
    std::filesystem::path program_dir_;
    std::atomic<int> current_{0};
    std::shared_ptr<LanguageTexts> texts_;
};

// The language to use at start-up, stored in the registry as "LCID":
// 1. the registry's value;
// 2. when that is 0 (first run, or no usable value): `system_default`, which
//    is stored only when it is among `available`;
// 3. when the result is not among `available`: English (1033), stored.
// So a first run follows the desktop language when a file is listed for it,
// and later runs keep the stored choice as long as it stays listed.
int ChooseLanguage(const Registry& registry, const std::set<int>& available, int system_default);

}  // namespace vantrel
