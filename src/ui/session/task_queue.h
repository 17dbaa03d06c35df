#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "tool/wake_signal.h"

namespace vantrel {

// One queued piece of work for the worker: a task code and what the code
// needs to know beyond the store.
struct Task {
    // A bare code is a task: most codes need nothing more.
    Task(int task_code = 0) : code(task_code) {}  // NOLINT(google-explicit-constructor)
    static Task WithPath(int task_code, std::string path) {
        Task task(task_code);
        task.path = std::move(path);
        return task;
    }
    static Task Pointer(int task_code, int kind) {
        Task task(task_code);
        task.pointer_kind = kind;
        return task;
    }

    // Work that is not one of the numbered routines: a call from the
    // session bus, run in turn with the page's edits.
    static Task Call(std::function<void()> work) {
        Task task(kCallCode);
        task.run = std::move(work);
        return task;
    }
    static constexpr int kCallCode = 40;

    int code = 0;
    std::function<void()> run;
    // Task 2 from a hot-plug arrival: the interface that arrived, checked on
    // the worker before anything is refreshed. Task 27: a firmware image
    // file to send instead of the server's. Empty otherwise.
    std::string path;
    // Which desktop pointer setting a pointer task applies.
    int pointer_kind = 0;
};

// The FIFO of tasks between the threads that add (the user-interface thread,
// the bus) and the worker that takes. Nothing is merged: a burst of equal
// codes runs once per code, in order. Every add raises a wake signal the
// worker waits on together with its devices.
class TaskQueue {
public:
    void Add(Task task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.Raise();
    }

    std::optional<Task> Take() {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return std::nullopt;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        return task;
    }

    bool Empty() const {
        std::lock_guard lock(mutex_);
        return tasks_.empty();
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        tasks_.clear();
    }

    // The signal raised by every Add (and by Wake): the worker clears it
    // before it looks at the queue, then waits on it.
    WakeSignal& Signal() { return wake_; }
    void Wake() { wake_.Raise(); }

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    WakeSignal wake_;
};

}  // namespace vantrel
