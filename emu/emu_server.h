#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emu/fault.h"
#include "emu/mouse_config.h"

namespace vantrel::emu {

struct EmuServerOptions {
    std::filesystem::path dir;     // the socket folder; made when missing
    std::string name = "mouse";    // files are NAME-IF.sock, NAME-IF.hid, NAME.ctl
    MouseConfig mouse;
    int pace_ms = 0;               // one report per frame of this many ms, like a device polled every N ms
    std::filesystem::path log_file;  // empty: no packet log
    bool deny_open = false;        // interfaces refuse every connection, as without permission
};

// One emulated device on a socket folder. Per HID interface (0 pointer,
// 2 configuration, 3 update channel) a SOCK_SEQPACKET socket NAME-IF.sock
// and beside it NAME-IF.hid with the interface's facts, written last; the
// control socket NAME.ctl takes the requests of `vantrel-emu ctl`.
//
// Every output packet is answered with a one-byte packet 0x06 once it has
// been taken (after its pacing); every connection to an interface gets its
// own copy of each input report. One thread polls every socket and runs a
// timer queue for pacing and late answers; reports of one device leave one
// at a time, as from one full-speed endpoint.
//
// Every call is thread-safe: from another thread it runs on the device's
// thread and returns when done. The control calls answer false while the
// device is not started.
class EmuServer {
public:
    explicit EmuServer(EmuServerOptions options);
    ~EmuServer();  // Stop()
    EmuServer(const EmuServer&) = delete;
    EmuServer& operator=(const EmuServer&) = delete;

    // Makes the folder and files and starts the thread. False when the
    // folder or the files cannot be made, the name is not a plain file
    // name, a device of that name already answers there, or the log cannot
    // be opened; nothing is left behind then.
    bool Start();
    // Stops the thread, closes every connection and removes the device's files.
    void Stop();
    bool Running() const;
    // Waits until a control client asked the device to quit; true then.
    bool WaitForQuit(std::chrono::milliseconds timeout);

    // The DPI button; false for a stage the mouse does not have.
    bool DpiButton(std::optional<int> stage = std::nullopt);
    // The receiver's radio link; false for a wired mouse.
    bool SetLink(bool connected);
    bool SetBattery(std::uint8_t a, std::uint8_t b);
    // Removes the interface files (each .hid before its .sock) and closes
    // their connections; the control socket and the mouse's state stay.
    bool Unplug();
    bool Plug();
    bool Plugged();
    bool SetFault(Fault fault);
    // The state JSON of the mouse; "" when not started.
    std::string StateJson();
    // The REJECT lines (as the packet log writes them) of the last reports
    // the mouse refused, oldest first; at most kKeptRejections.
    static constexpr std::size_t kKeptRejections = 8;
    std::vector<std::string> RecentRejections();
    // Connections currently open on an interface.
    int ConnectionCount(int interface_number);

    std::filesystem::path SocketPath(int interface_number) const;
    std::filesystem::path FactsPath(int interface_number) const;
    std::filesystem::path ControlPath() const;

private:
    class Device;
    std::unique_ptr<Device> device_;
};

}  // namespace vantrel::emu
