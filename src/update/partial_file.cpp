/*
 * Writes a file under a hidden temporary name beside its destination and gives it the
 * destination's name only on Commit. Open creates the temporary file, Write appends to it, and
 * Commit closes and renames it. Discard closes and deletes whatever is still temporary, and the
 * destructor and move assignment call it, so an object that goes without a successful Commit
 * leaves no temporary file behind.
 */
#include "update/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace vantrel {

namespace {

constexpr mode_t kFileMode = 0644;  // mkstemp's 0600 would hide a finished download from other tools

}  // namespace

PartialFile::~PartialFile() { Discard(); }

PartialFile::PartialFile(PartialFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporary_(std::move(other.temporary_)),
      destination_(std::move(other.destination_)) {
    // A moved-from path need not be empty; clearing it keeps the source's destructor from deleting
    // the file this object now holds.
    other.temporary_.clear();
}

PartialFile& PartialFile::operator=(PartialFile&& other) noexcept {
    if (this != &other) {
        // Any file this object already holds is deleted before it takes over the other's.
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        temporary_ = std::move(other.temporary_);
        destination_ = std::move(other.destination_);
        other.temporary_.clear();
    }
    return *this;
}

bool PartialFile::Open(const std::filesystem::path& destination) {
    Discard();
    // A bare name such as "fw.zip" has an empty parent, so the pattern becomes
    // "./.fw.zip.XXXXXX.part".
    const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    std::string pattern = (folder / ("." + destination.filename().string() + ".XXXXXX.part")).string();
    const int fd = ::mkstemps(pattern.data(), 5);  // 5: the length of ".part"
    if (fd < 0) return false;
    fd_ = fd;
    temporary_ = pattern;
    destination_ = destination;
    ::fchmod(fd_, kFileMode);
    return true;
}

bool PartialFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        // An interrupted write is retried; a zero-byte write counts as failure so the loop cannot
        // spin.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool PartialFile::Close() {
    if (fd_ < 0) return IsPending();
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0;  // a failed close may have lost written data
}

bool PartialFile::Commit() {
    // A failed close may have lost data, so the file is discarded rather than renamed.
    if (!IsPending() || !Close()) {
        Discard();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary_, destination_, error);
    if (error) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void PartialFile::Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        temporary_.clear();
    }
}

}  // namespace vantrel
