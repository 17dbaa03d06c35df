#pragma once

// An X server of the test's own (Xvfb on a display it picks itself, no TCP),
// and a stand-in tray manager on it: a client that owns the tray selection
// _NET_SYSTEM_TRAY_S0, as a panel with a notification area does.

#include <sys/types.h>

#include <string>

struct _XDisplay;

namespace vantrel::test {

class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();  // ends the server
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" once the server serves; empty when it did not start.
    const std::string& DisplayName() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class StandInTrayManager {
public:
    explicit StandInTrayManager(const std::string& display);
    ~StandInTrayManager();  // gives the selection up with its window
    StandInTrayManager(const StandInTrayManager&) = delete;
    StandInTrayManager& operator=(const StandInTrayManager&) = delete;

    bool OwnsTheTray() const { return owns_; }

private:
    _XDisplay* x_ = nullptr;
    unsigned long window_ = 0;
    bool owns_ = false;
};

}  // namespace vantrel::test
