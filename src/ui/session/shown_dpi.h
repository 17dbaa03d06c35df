#pragma once

#include <mutex>
#include <utility>

namespace vantrel {

// The DPI stage count and active stage the window has shown last, kept once
// for both threads: the DPI page records what the user picks, the worker
// compares each report of the mouse's DPI button with it. With two copies a
// report back to the stage shown before a click would look like no change.
class ShownDpi {
public:
    // Records `count`; true when it differs from the count shown before.
    bool ChangeCount(int count) { return Change(count_, count); }
    // Records `index`; true when it differs from the stage shown before.
    bool ChangeIndex(int index) { return Change(index_, index); }
    void Set(int count, int index) {
        std::lock_guard lock(mutex_);
        count_ = count;
        index_ = index;
    }
    // Count and stage; -1 before anything was shown.
    std::pair<int, int> Get() const {
        std::lock_guard lock(mutex_);
        return {count_, index_};
    }

private:
    bool Change(int& slot, int value) {
        std::lock_guard lock(mutex_);
        if (slot == value) return false;
        slot = value;
        return true;
    }

    mutable std::mutex mutex_;
    int count_ = -1;
    int index_ = -1;
};

}  // namespace vantrel
