#include "store/corrupt_file.h"

#include <array>
#include <string>
#include <system_error>

namespace vantrel {

namespace {

constexpr char kAsideMarker[] = ".corrupt-";
constexpr char kStampFormat[] = "%Y%m%dT%H%M%SZ";
// The suffixes SQLite appends to a database's own path for its rollback journal, write-ahead log
// and shared-memory file.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-journal", "-wal", "-shm"};
// Far more than one second of start-ups can produce; a bound keeps the loop finite.
constexpr int kMaxCounter = 10000;

// gmtime_r writes into the local parts rather than shared storage. If converting or formatting
// fails, a fixed stamp of the same shape keeps the name well formed.
std::string UtcStamp(std::time_t when) {
    std::tm parts{};
    // The 16-character stamp and its terminator fit well within 32 bytes.
    char text[32] = {};
    if (gmtime_r(&when, &parts) == nullptr ||
        std::strftime(text, sizeof text, kStampFormat, &parts) == 0) {
        return "00000000T000000Z";
    }
    return text;
}

// symlink_status is used rather than status, so a dangling link still counts as taken. Any error
// other than not-found also reports a type other than not_found and so counts as taken.
bool Taken(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

// The suffix is appended to the native string so that no part of the name after its last dot is
// replaced.
std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.native() + suffix);
}

}  // namespace

std::filesystem::path CorruptFileName(const std::filesystem::path& file, std::time_t when) {
    const std::string base = file.native() + kAsideMarker + UtcStamp(when);
    std::filesystem::path candidate = base;
    // Tries base, then base-1 up to base-10000. If every one exists, the loop stops with
    // base-10000, which is still taken, and MoveCorruptFileAside then returns empty.
    for (int counter = 1; Taken(candidate) && counter <= kMaxCounter; ++counter) {
        candidate = base + "-" + std::to_string(counter);
    }
    return candidate;
}

std::filesystem::path MoveCorruptFileAside(const std::filesystem::path& file, std::time_t when) {
    const std::filesystem::path aside = CorruptFileName(file, when);
    std::error_code error;
    // rename() would silently replace a file that holds the target name.
    if (Taken(aside)) {
        return {};
    }
    // If this fails, the file stays where it was and no side file has been touched.
    std::filesystem::rename(file, aside, error);
    if (error) {
        return {};
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        const std::filesystem::path target = WithSuffix(aside, suffix);
        // A side file moves only if it exists and its target is free. A failed side-file rename
        // does not change the returned path.
        if (Taken(companion) && !Taken(target)) {
            std::filesystem::rename(companion, target, error);
        }
    }
    return aside;
}

}  // namespace vantrel
