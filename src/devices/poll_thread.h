#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "tool/unique_fd.h"

namespace vantrel {

// A thread that calls `on_readable` each time `fd` has input, until the
// object is destroyed: the destructor wakes the thread through an eventfd
// and joins it, so no call runs once it has returned. The thread also ends
// when `fd` reports an error or hang-up. `fd` stays owned by the caller and
// must outlive the object.
class PollThread {
public:
    // nullptr when the wake-up descriptor cannot be made.
    static std::unique_ptr<PollThread> Start(int fd, std::function<void()> on_readable);
    ~PollThread();
    PollThread(const PollThread&) = delete;
    PollThread& operator=(const PollThread&) = delete;

private:
    PollThread(int fd, UniqueFd wake, std::function<void()> on_readable);
    void Run();

    int fd_;
    UniqueFd wake_;
    std::function<void()> on_readable_;
    std::thread thread_;
};

}  // namespace vantrel
