#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// The advisory lock that keeps two programs of one instance from talking to
// the mouse at once; held until the object goes.
class DeviceLock {
public:
    DeviceLock() = default;
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
    DeviceLock(DeviceLock&& other) noexcept;
    DeviceLock& operator=(DeviceLock&& other) noexcept;

    // Takes the lock without waiting; false while another process holds it
    // (or the file cannot be opened).
    bool Acquire(const std::filesystem::path& file);
    bool Held() const { return fd_ >= 0; }

private:
    void Release();
    int fd_ = -1;
};

// $XDG_RUNTIME_DIR/<instance>-device.lock, or /tmp/<instance>-device-<uid>.lock
// without a runtime folder.
std::filesystem::path DeviceLockFile(const std::string& instance_name);

}  // namespace vantrel
