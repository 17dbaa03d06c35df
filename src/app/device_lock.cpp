/*
 * Holds an exclusive flock on a per-instance file through one descriptor that DeviceLock owns.
 * Moving a lock hands the descriptor over and leaves the source at -1, so only one object ever
 * releases it.
 */
#include "app/device_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace vantrel {

DeviceLock::~DeviceLock() { Release(); }

DeviceLock::DeviceLock(DeviceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool DeviceLock::Acquire(const std::filesystem::path& file) {
    // Any lock this object already holds is dropped first, so a failed Acquire leaves nothing
    // held.
    Release();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // LOCK_NB makes flock fail at once while another process holds the lock. Release unlocks and
    // closes the descriptor but leaves the file in place.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void DeviceLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

std::filesystem::path DeviceLockFile(const std::string& instance_name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return std::filesystem::path(runtime) / (instance_name + "-device.lock");
    }
    // Putting the uid in the name keeps each user's lock file in the shared /tmp apart.
    return std::filesystem::path("/tmp") / (instance_name + "-device-" + std::to_string(::getuid()) + ".lock");
}

}  // namespace vantrel
