#include "update/archive.h"

#include <unzip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/utf_text.h"
#include "update/partial_file.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kReadChunk = 64 * 1024;

// Central-directory facts of an entry.
constexpr unsigned long kEncryptedFlag = 0x0001;    // general purpose bit 0
constexpr unsigned long kDosDirectory = 0x10;       // MS-DOS attribute in the low byte of external_fa
constexpr unsigned long kHostUnix = 3;              // "version made by", high byte
constexpr unsigned long kHostMacOs = 19;            // also keeps a Unix mode
constexpr unsigned long kUnixModeShift = 16;        // the Unix mode sits in the high half of external_fa
constexpr unsigned long kUnixTypeMask = 0170000;
constexpr unsigned long kUnixRegular = 0100000;
constexpr unsigned long kUnixDirectory = 0040000;

struct ReaderCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipReader = std::unique_ptr<void, ReaderCloser>;

// The current entry opened for reading; closed with the object unless
// Close has given its CRC verdict.
class OpenEntry {
public:
    explicit OpenEntry(unzFile zip) : zip_(zip), open_(unzOpenCurrentFile(zip) == UNZ_OK) {}
    ~OpenEntry() {
        if (open_) unzCloseCurrentFile(zip_);
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;

    bool IsOpen() const { return open_; }
    // UNZ_CRCERROR when the whole entry was read and its CRC does not match.
    int Close() {
        open_ = false;
        return unzCloseCurrentFile(zip_);
    }

private:
    unzFile zip_;
    bool open_;
};

// An entry as the central directory describes it, checked.
struct EntryPlan {
    std::string name;    // as stored, for messages
    fs::path relative;   // below the destination; empty for the destination itself
    bool directory = false;
    std::uint64_t size = 0;
};

// A path in quotes for a message.
std::string QuotedPath(const fs::path& path) {
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

std::string Describe(std::size_t index, const std::string& name) {
    return "entry " + std::to_string(index + 1) + " \"" + SanitiseUtf8(name) + "\"";
}

bool ReadCurrentName(unzFile zip, unz_file_info64& info, std::string& name) {
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    std::vector<char> buffer(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK) {
        return false;
    }
    name.assign(buffer.data(), info.size_filename);  // the stored length: an embedded NUL must not shorten it
    return true;
}

bool EndsWithSeparator(std::string_view name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// The entry's path below the destination, or a problem. Backslashes count as
// separators, as archives made on Windows use them, so "..\x" climbs too.
std::optional<fs::path> RelativeEntryPath(std::string name, std::string& problem) {
    if (name.find('\0') != std::string::npos) {
        problem = "has a NUL byte in its name";
        return std::nullopt;
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.starts_with('/')) {
        problem = "has an absolute path";
        return std::nullopt;
    }
    fs::path relative;
    std::size_t start = 0;
    for (bool first = true; start <= name.size(); first = false) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = std::string_view(name).substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            problem = "climbs out of its folder with \"..\"";
            return std::nullopt;
        }
        if (first && part.ends_with(':')) {
            problem = "names a drive";
            return std::nullopt;
        }
        relative /= std::string(part);
    }
    return relative;
}

// Files and folders only: a link could point anywhere, a device is no update.
bool HasPlainType(const unz_file_info64& info, bool& directory) {
    directory = directory || (info.external_fa & kDosDirectory) != 0;
    const unsigned long host = (info.version >> 8) & 0xFF;
    if (host != kHostUnix && host != kHostMacOs) return true;
    const unsigned long type = (info.external_fa >> kUnixModeShift) & kUnixTypeMask;
    if (type == kUnixDirectory) directory = true;
    return type == 0 || type == kUnixRegular || type == kUnixDirectory;
}

// Whether `candidate`, with the symbolic links that exist resolved, lies
// strictly below the resolved `folder`.
bool LiesBelow(const fs::path& folder, const fs::path& candidate) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(candidate, error);
    if (error) return false;
    const auto [in_folder, in_resolved] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
    return in_folder == folder.end() && in_resolved != resolved.end();
}

bool PlanEntry(unzFile zip, std::size_t index, const fs::path& destination, EntryPlan& plan, std::string& reason) {
    unz_file_info64 info{};
    if (!ReadCurrentName(zip, info, plan.name)) {
        reason = "entry " + std::to_string(index + 1) + " of the archive cannot be read";
        return false;
    }
    std::string problem;
    const std::optional<fs::path> relative = RelativeEntryPath(plan.name, problem);
    plan.directory = EndsWithSeparator(plan.name);
    if (relative && !HasPlainType(info, plan.directory)) problem = "is neither a file nor a folder";
    if (relative && (info.flag & kEncryptedFlag) != 0) problem = "is encrypted";
    if (relative && !plan.directory && relative->empty()) problem = "is a file without a name";
    // Resolved through existing links and checked: nothing lands outside the destination.
    if (relative && !relative->empty() && !LiesBelow(destination, destination / *relative)) {
        problem = "would be written outside the destination folder";
    }
    if (!problem.empty()) {
        reason = Describe(index, plan.name) + " " + problem;
        return false;
    }
    plan.relative = *relative;
    plan.size = plan.directory ? 0 : info.uncompressed_size;
    return true;
}

// Every entry checked from the central directory, before anything is written.
bool PlanArchive(unzFile zip, const fs::path& destination, const ArchiveLimits& limits, std::vector<EntryPlan>& plans,
                 std::string& reason) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        reason = "the archive's directory cannot be read";
        return false;
    }
    // Caps on entries and unpacked bytes stop an archive built to fill the disk.
    if (global.number_entry > limits.max_entries) {
        reason = "the archive has " + std::to_string(global.number_entry) + " entries, more than the " +
                 std::to_string(limits.max_entries) + " allowed";
        return false;
    }
    std::uint64_t total = 0;
    for (int step = unzGoToFirstFile(zip); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(zip)) {
        if (step != UNZ_OK || plans.size() == limits.max_entries) {
            reason = step != UNZ_OK ? "the archive's directory is damaged" : "the archive has too many entries";
            return false;
        }
        EntryPlan plan;
        if (!PlanEntry(zip, plans.size(), destination, plan, reason)) return false;
        if (plan.size > limits.max_total_bytes - total) {
            reason = "the archive unpacks to more than the " + std::to_string(limits.max_total_bytes) +
                     " bytes allowed";
            return false;
        }
        total += plan.size;
        plans.push_back(std::move(plan));
    }
    return true;
}

// The files and folders one extraction makes. Until Commit succeeds, the
// object removes them again when it goes.
class Extraction {
public:
    Extraction(fs::path destination, std::uint64_t budget) : destination_(std::move(destination)), budget_(budget) {}
    ~Extraction() {
        if (!committed_all_) RollBack();
    }
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    // Creates every missing folder from the destination down to `relative`.
    bool MakeFolders(const fs::path& relative, std::string& reason) {
        fs::path folder = destination_;
        for (const fs::path& part : relative) {
            folder /= part;
            std::error_code error;
            if (fs::is_directory(folder, error)) continue;  // links were resolved when the entry was planned
            if (!fs::create_directory(folder, error) || error) {
                reason = "the folder \"" + folder.string() + "\" cannot be created";
                return false;
            }
            made_folders_.push_back(folder);
        }
        return true;
    }

    bool Unpack(unzFile zip, std::size_t index, const EntryPlan& plan, std::string& reason) {
        if (!MakeFolders(plan.relative.parent_path(), reason)) return false;
        const fs::path target = destination_ / plan.relative;
        PartialFile file;  // a temporary name until every entry has unpacked
        if (!LiesBelow(destination_, target) || !file.Open(target)) {
            reason = Describe(index, plan.name) + " cannot be written";
            return false;
        }
        OpenEntry entry(zip);
        if (!entry.IsOpen()) {
            reason = Describe(index, plan.name) + " cannot be opened (unknown compression?)";
            return false;
        }
        if (!CopyData(zip, index, plan, file, reason)) return false;
        if (entry.Close() != UNZ_OK) {
            reason = Describe(index, plan.name) + " is damaged: its CRC does not match";
            return false;
        }
        if (!file.Close()) {
            reason = Describe(index, plan.name) + " cannot be written";
            return false;
        }
        pending_.push_back(std::move(file));
        return true;
    }

    // Moves every unpacked file to its name.
    bool Commit(std::string& reason) {
        for (PartialFile& file : pending_) {
            const fs::path destination = file.Destination();
            if (!file.Commit()) {
                reason = QuotedPath(destination) + " cannot be put in place";
                return false;
            }
            placed_.push_back(destination);
        }
        committed_all_ = true;
        return true;
    }

private:
    bool CopyData(unzFile zip, std::size_t index, const EntryPlan& plan, PartialFile& file, std::string& reason) {
        std::vector<char> buffer(kReadChunk);
        std::uint64_t written = 0;
        for (;;) {
            const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (read == 0) break;
            if (read < 0) {
                reason = Describe(index, plan.name) + " is damaged: its data cannot be unpacked";
                return false;
            }
            const auto length = static_cast<std::uint64_t>(read);
            // The directory's sizes were checked; the data must not outgrow them.
            if (length > plan.size - written || length > budget_) {
                reason = Describe(index, plan.name) + " unpacks to more than it declares";
                return false;
            }
            if (!file.Write(buffer.data(), static_cast<std::size_t>(length))) {
                reason = Describe(index, plan.name) + " cannot be written";
                return false;
            }
            written += length;
            budget_ -= length;
        }
        if (written != plan.size) {
            // The CRC is checked only over a complete entry, so a short one must fail here.
            reason = Describe(index, plan.name) + " ends before its declared size";
            return false;
        }
        return true;
    }

    void RollBack() {
        pending_.clear();  // each discards its temporary file
        std::error_code ignored;
        for (const fs::path& file : placed_) fs::remove(file, ignored);
        for (auto folder = made_folders_.rbegin(); folder != made_folders_.rend(); ++folder) {
            fs::remove(*folder, ignored);  // only empty: nothing of anyone else goes
        }
    }

    fs::path destination_;
    std::uint64_t budget_;
    std::vector<fs::path> made_folders_;
    std::vector<PartialFile> pending_;
    std::vector<fs::path> placed_;
    bool committed_all_ = false;
};

// Plans and unpacks into the resolved destination `folder`.
bool ExtractInto(unzFile zip, const fs::path& folder, const ArchiveLimits& limits, std::string& reason) {
    std::vector<EntryPlan> plans;
    if (!PlanArchive(zip, folder, limits, plans, reason)) return false;
    Extraction extraction(folder, limits.max_total_bytes);
    std::size_t index = 0;
    for (int step = unzGoToFirstFile(zip); index < plans.size(); step = unzGoToNextFile(zip), ++index) {
        if (step != UNZ_OK) {
            reason = "the archive's directory is damaged";
            return false;
        }
        const EntryPlan& plan = plans[index];
        const bool done = plan.directory ? extraction.MakeFolders(plan.relative, reason)
                                         : extraction.Unpack(zip, index, plan, reason);
        if (!done) return false;
    }
    return extraction.Commit(reason);
}

}  // namespace

bool ExtractZip(const fs::path& archive, const fs::path& destination, std::string& reason,
                const ArchiveLimits& limits) {
    reason.clear();
    ZipReader zip(unzOpen64(archive.c_str()));
    if (!zip) {
        reason = QuotedPath(archive) + " is not a readable zip archive";
        return false;
    }
    std::error_code error;
    const bool existed = fs::is_directory(destination, error);
    if (!existed && !fs::create_directories(destination, error)) {
        reason = "the destination folder " + QuotedPath(destination) + " cannot be created";
        return false;
    }
    const fs::path folder = fs::canonical(destination, error);
    if (error) {
        reason = "the destination folder \"" + destination.string() + "\" cannot be resolved";
        return false;
    }
    if (ExtractInto(zip.get(), folder, limits, reason)) return true;
    if (!existed) fs::remove(folder, error);  // only when still empty
    return false;
}

}  // namespace vantrel
