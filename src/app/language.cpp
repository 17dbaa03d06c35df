/*
 * Serves interface texts from the current language file through a cache that copies of a Language
 * share. Text stats the file, then, under one lock, rereads the "LAN" section only when the path
 * or the file's stamp differs from the last read, and looks the identifier up by its decimal form.
 * AllTexts skips the cache and reads the section afresh. ChooseLanguage settles the start-up
 * language against the registry and writes back the choice it makes.
 */
#include "app/language.h"

#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <utility>

#include "app/ini_reader.h"
#include "app/paths.h"
#include "app/registry.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

constexpr const char* kTextSection = "LAN";

// What tells one version of a file from another without reading it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // Device and inode catch a file replaced by rename even when its size and time match; the time
    // is compared to the nanosecond.
    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

}  // namespace

// The texts of the language file read last, kept until the file (or the
// language) changes. One lock: the window and the worker both look up.
class LanguageTexts {
public:
    std::string Lookup(const std::filesystem::path& file, int id) {
        // The stat runs before the lock, so a slow file system does not hold up other lookups. A
        // missing file gives an empty stamp, and while it stays missing the empty table is kept
        // without another read.
        const std::optional<FileStamp> stamp = StampOf(file);
        std::lock_guard lock(mutex_);
        if (file != file_ || stamp != stamp_) {
            texts_ = stamp ? ReadIniSection(file, kTextSection) : std::map<std::string, std::string>();
            file_ = file;
            stamp_ = stamp;
        }
        // A key spelled differently from FormatDecimal's form of the number is never found.
        const auto found = texts_.find(FormatDecimal(id));
        return found == texts_.end() ? std::string() : found->second;
    }

private:
    std::mutex mutex_;
    std::filesystem::path file_;
    std::optional<FileStamp> stamp_;
    std::map<std::string, std::string> texts_;
};

Language::Language() : texts_(std::make_shared<LanguageTexts>()) {}

Language::Language(std::filesystem::path program_dir, int current)
    : program_dir_(std::move(program_dir)), current_(current), texts_(std::make_shared<LanguageTexts>()) {}

Language::Language(const Language& other)
    : program_dir_(other.program_dir_), current_(other.Current()), texts_(other.texts_) {}

Language& Language::operator=(const Language& other) {
    program_dir_ = other.program_dir_;
    current_.store(other.Current());
    texts_ = other.texts_;
    return *this;
}

Language::~Language() = default;

std::string Language::Text(int id) const { return texts_->Lookup(FilePath(), id); }

std::map<int, std::string> Language::AllTexts() const {
    std::map<int, std::string> texts;
    for (auto& [key, text] : ReadIniSection(FilePath(), kTextSection)) {
        const int id = ParseDecimal(key);
        // The round trip keeps only the keys that Text's lookup could reach.
        if (FormatDecimal(id) == key) texts.emplace(id, std::move(text));
    }
    return texts;
}

std::filesystem::path Language::FilePath() const { return LanguageFile(program_dir_, current_); }

int ChooseLanguage(const Registry& registry, const std::set<int>& available, int system_default) {
    // Example: a stored 0, system default 2052 and available {1033, 2052} store and return 2052;
    // with a default of 1041 that is not available, nothing is stored here and the next step
    // stores 1033.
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
