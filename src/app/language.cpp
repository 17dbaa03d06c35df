#include "app/language.h"

#include <utility>

#include "app/ini_reader.h"
#include "app/paths.h"
#include "app/registry.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

constexpr const char* kTextSection = "LAN";

}  // namespace

Language::Language(std::filesystem::path program_dir, int current)
    : program_dir_(std::move(program_dir)), current_(current) {}

std::string Language::Text(int id) const {
    return ReadIniString(FilePath(), kTextSection, FormatDecimal(id)).value_or(std::string());
}

std::map<int, std::string> Language::AllTexts() const {
    std::map<int, std::string> texts;
    for (auto& [key, text] : ReadIniSection(FilePath(), kTextSection)) {
        const int id = ParseDecimal(key);
        if (FormatDecimal(id) == key) texts.emplace(id, std::move(text));
    }
    return texts;
}

std::filesystem::path Language::FilePath() const { return LanguageFile(program_dir_, current_); }

int ChooseLanguage(const Registry& registry, const std::set<int>& available, int system_default) {
    int current = registry.ReadLanguage();
    if (current == 0) {
        current = system_default;
        if (available.contains(current)) registry.WriteLanguage(current);
    }
    if (!available.contains(current)) {
        current = Language::kEnglish;
        registry.WriteLanguage(current);
    }
    return current;
}

}  // namespace vantrel
