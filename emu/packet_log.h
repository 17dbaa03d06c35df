#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::emu {

// The packet log: one line per report, "OUT <interface> <hex>" for a report
// received (report number included) and "IN <interface> <hex>" for one
// sent; after the OUT line of a report the mouse refused, "REJECT
// <interface> <reason> <hex>" (the reasons of frame_check.h). Lines are
// flushed as written, so a reader can follow the file.
class PacketLog {
public:
    // Starts a new log at `path`; false when it cannot be written.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return out_.is_open(); }
    void Out(int interface_number, std::span<const std::uint8_t> packet);
    void In(int interface_number, std::span<const std::uint8_t> packet);
    void Reject(int interface_number, std::string_view reason, std::span<const std::uint8_t> packet);
    // The REJECT line for a refused report, as the log writes it.
    static std::string RejectLine(int interface_number, std::string_view reason, std::span<const std::uint8_t> packet);

private:
    void Line(const char* direction, int interface_number, std::span<const std::uint8_t> packet);

    std::ofstream out_;
};

}  // namespace vantrel::emu
