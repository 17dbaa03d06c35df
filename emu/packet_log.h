#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace vantrel::emu {

// The packet log: one line per report, "OUT <interface> <hex>" for a report
// received (report number included) and "IN <interface> <hex>" for one
// sent. Lines are flushed as written, so a reader can follow the file.
class PacketLog {
public:
    // Starts a new log at `path`; false when it cannot be written.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return out_.is_open(); }
    void Out(int interface_number, std::span<const std::uint8_t> packet);
    void In(int interface_number, std::span<const std::uint8_t> packet);

private:
    void Line(const char* direction, int interface_number, std::span<const std::uint8_t> packet);

    std::ofstream out_;
};

}  // namespace vantrel::emu
