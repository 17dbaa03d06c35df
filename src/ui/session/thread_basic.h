#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vantrel {

// A periodic worker thread: `Run` is called once, or again and again with a
// pause of `interval` milliseconds between calls, until `Stop`.
class CThreadBasic {
public:
    CThreadBasic() = default;
    virtual ~CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // Starts the thread. 0 when it already runs. A non-zero `interval`
    // replaces the stored one; `value` 0 stands for the start time in
    // milliseconds. A thread still ending after a timed-out Stop is waited
    // for first. Returns 1.
    int Start(std::uint32_t value, int interval, int loop);
    // Asks the thread to end and waits up to `timeout_ms` for it. 0 when it
    // was not running, else 1, also after a time-out (the thread then ends on
    // its own; Join, Start and the destructor wait for it). `pump` is
    // accepted for callers that wait on a user-interface thread; nothing
    // needs pumping here.
    int Stop(int timeout_ms, int pump = 0);
    // Waits without a limit for a thread that was asked to stop. An owner
    // calls it before it destroys anything the thread uses.
    void Join();
    bool IsRunning() const;
    std::uint32_t Value() const { return value_; }

protected:
    // The work of one wake-up.
    virtual void Run() {}
    // The pause after a wake-up. The default sleeps `interval_ms` unless the
    // thread is being stopped; a subclass may end it early through Wake().
    virtual void Idle(int interval_ms);
    // Ends a pause early. Subclasses that wait on their own condition
    // override it and call the base.
    virtual void Wake();
    bool StopRequested() const;

private:
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::thread thread_;
    bool running_ = false;
    bool finished_ = true;
    bool loop_ = false;
    int interval_ = 1;
    std::uint32_t value_ = 0;
};

}  // namespace vantrel
