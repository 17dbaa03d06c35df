#pragma once

#include <QCoreApplication>
#include <QList>
#include <QVariant>
#include <memory>

#include "commands/command_outcome.h"

namespace vantrel {

// One process's way to the running window's service on the session bus.
class WindowCall {
public:
    // A command waits behind what the window's worker is doing (a
    // read-back after a replug takes seconds).
    static constexpr int kCallTimeoutMs = 120 * 1000;

    // Nothing when there is no session bus or no window serves on it.
    static std::unique_ptr<WindowCall> Connect();
    ~WindowCall();
    WindowCall(const WindowCall&) = delete;
    WindowCall& operator=(const WindowCall&) = delete;

    // The method's answer, or the window's failure as it worded it; a bus
    // that failed in between says so.
    Outcome<QList<QVariant>> Call(const char* method, const QList<QVariant>& arguments,
                                  int timeout_ms = kCallTimeoutMs) const;

private:
    WindowCall();

    int argc_ = 1;
    char name_[11] = "vantrelctl";
    char* argv_[2] = {name_, nullptr};
    // Qt D-Bus wants an application object; a process without one gets one.
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace vantrel
