#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/hid_backend.h"
#include "tool/unique_fd.h"

namespace vantrel {

// One connection to an emulated interface: a SOCK_SEQPACKET Unix socket
// carrying one report per packet. A write is padded as hidraw would pad it
// (65 bytes, or 64 on the update channel) and returns once the emulator has
// acknowledged it with the one-byte packet 0x06, as a hidraw write returns
// when its transfer is done. Input reports that arrive meanwhile are kept,
// in order, for the following reads. Once the emulator closes the
// connection (unplug, or the emulator ended) reads and writes fail at once.
class EmulatorDevice final : public HidDevice {
public:
    static constexpr int kAckTimeoutMs = 1000;
    static constexpr std::uint8_t kAck = 0x06;

    EmulatorDevice(UniqueFd socket, std::string path, std::size_t write_length, std::string product);

    // -1 when the packet cannot be sent or no acknowledgement comes within
    // kAckTimeoutMs.
    int Write(const std::uint8_t* data, std::size_t length) override;
    // Kept reports first; acknowledgements are skipped; a report longer than
    // `length` is cut to it. A negative time-out waits without end.
    int Read(std::uint8_t* data, std::size_t length, int timeout_ms) override;
    std::string ProductString() override { return product_; }
    const std::string& Path() const override { return path_; }
    int InputFd() const override { return closed_ ? -1 : socket_.Get(); }
    bool InputReady() override { return !kept_.empty(); }
    bool Gone() const override { return closed_ && kept_.empty(); }

private:
    enum class Received { Packet, TimedOut, Failed };
    // No deadline: wait without end.
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    Received ReceivePacket(std::vector<std::uint8_t>& packet, Deadline deadline);
    bool SendPacket(const std::vector<std::uint8_t>& packet);
    void Keep(std::vector<std::uint8_t> report);

    UniqueFd socket_;
    std::string path_;
    std::size_t write_length_;
    std::string product_;
    std::deque<std::vector<std::uint8_t>> kept_;
    bool closed_ = false;
};

// The interfaces of the emulator folder: every "NAME-IF.hid" facts file is
// one interface whose path is the socket "NAME-IF.sock" beside it.
class EmulatorBackend final : public HidBackend {
public:
    explicit EmulatorBackend(std::filesystem::path dir);

    const std::filesystem::path& Dir() const { return dir_; }

    // Interfaces in file-name order; a missing folder or an unreadable facts
    // file gives fewer entries, never an error.
    std::vector<HidDeviceInfo> Enumerate() override;
    // NotFound when the interface has no facts file or nobody listens on its
    // socket, PermissionDenied when the socket refuses this user.
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError* error = nullptr) override;

private:
    std::filesystem::path dir_;
};

}  // namespace vantrel
