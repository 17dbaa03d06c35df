#include "ui/session/thread_basic.h"

#include <pthread.h>

#include <chrono>

namespace vantrel {

namespace {

constexpr const char* kThreadName = "vantrel-worker";  // at most 15 characters

std::uint32_t TickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

CThreadBasic::~CThreadBasic() {
    // A subclass must stop the thread in its own destructor, while its
    // overrides still exist; this is only the last safety net.
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    wake_.notify_all();
    Join();
}

int CThreadBasic::Start(std::uint32_t value, int interval, int loop) {
    if (IsRunning()) return 0;
    // A thread that outlived a timed-out Stop ends before another begins;
    // it takes the lock on its way out, so it is joined without holding it.
    Join();
    std::lock_guard lock(mutex_);
    if (running_) return 0;
    if (interval != 0) interval_ = interval;
    loop_ = loop == 1;
    value_ = value != 0 ? value : TickCount();
    running_ = true;
    finished_ = false;
    thread_ = std::thread(&CThreadBasic::Loop, this);
    return 1;
}

int CThreadBasic::Stop(int timeout_ms, int /*pump*/) {
    std::unique_lock lock(mutex_);
    if (!running_) return 0;
    running_ = false;
    lock.unlock();
    Wake();
    lock.lock();
    const bool ended = done_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return finished_; });
    lock.unlock();
    if (ended) Join();
    return 1;
}

void CThreadBasic::Join() {
    std::thread ending;
    {
        std::lock_guard lock(mutex_);
        ending = std::move(thread_);
    }
    if (ending.joinable()) ending.join();
}

bool CThreadBasic::IsRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

bool CThreadBasic::StopRequested() const { return !IsRunning(); }

void CThreadBasic::Idle(int interval_ms) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(interval_ms), [this] { return !running_; });
}

void CThreadBasic::Wake() { wake_.notify_all(); }

void CThreadBasic::Loop() {
    // Named so that the worker can be told apart in a process listing (and
    // in the wake-up measurements).
    pthread_setname_np(pthread_self(), kThreadName);
    if (loop_) {
        while (IsRunning()) {
            Run();
            if (IsRunning()) Idle(interval_);
        }
    } else {
        Run();
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    done_.notify_all();
}

}  // namespace vantrel
