#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "tool/unique_fd.h"

namespace vantrel {

// The single-instance rule of one instance name: the first process takes an
// advisory lock (flock) on the instance's lock file and keeps it until it
// ends; the kernel drops it with the process, so a crash never leaves a
// stale lock behind.
class InstanceLock {
public:
    enum class Result {
        kAcquired,     // this process is the instance now
        kHeld,         // another process is
        kUnavailable,  // the lock file cannot be opened: no rule can be kept
    };

    InstanceLock() = default;
    ~InstanceLock() = default;  // the descriptor's close releases the lock
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    InstanceLock(InstanceLock&&) noexcept = default;
    InstanceLock& operator=(InstanceLock&&) noexcept = default;

    // Takes the lock without waiting. A lock already held by this object is
    // released first.
    Result Acquire(const std::filesystem::path& file);
    bool Held() const { return fd_.Valid(); }
    void Release() { fd_.Reset(); }

private:
    UniqueFd fd_;
};

// $XDG_RUNTIME_DIR/<instance>.lock, or /tmp/<instance>-<uid>.lock without a
// runtime folder.
std::filesystem::path InstanceLockFile(const std::string& instance_name);

// The second start's side: connects to the running instance's server
// (InstanceServer::SocketPath) and asks it to show its window. True when the
// server confirmed within `timeout`; false when no server listens yet (the
// first process is still starting) or it did not answer. Needs no
// QApplication, so a second start never touches the display.
bool AskRunningInstanceToShow(const std::string& instance_name, std::chrono::milliseconds timeout);

}  // namespace vantrel
