/*
 * Writes the packet log as text lines. Out and In share one line builder, and Reject reuses the
 * static RejectLine, so a written REJECT line matches one built elsewhere exactly. Every writer
 * does nothing while no file is open, and each line is flushed on its own.
 */
#include "emu/packet_log.h"

#include "emu/hex.h"

namespace vantrel::emu {

bool PacketLog::Open(const std::filesystem::path& path) {
    // trunc empties any log left from an earlier run instead of appending to it.
    out_.open(path, std::ios::out | std::ios::trunc);
    return out_.is_open();
}

void PacketLog::Out(int interface_number, std::span<const std::uint8_t> packet) {
    Line("OUT", interface_number, packet);
}

void PacketLog::In(int interface_number, std::span<const std::uint8_t> packet) {
    Line("IN", interface_number, packet);
}

void PacketLog::Reject(int interface_number, std::string_view reason, std::span<const std::uint8_t> packet) {
    if (!out_.is_open()) {
        return;
    }
    out_ << RejectLine(interface_number, reason, packet) << '\n';
    out_.flush();
}

std::string PacketLog::RejectLine(int interface_number, std::string_view reason, std::span<const std::uint8_t> packet) {
    return "REJECT " + std::to_string(interface_number) + ' ' + std::string(reason) + ' ' + ToHex(packet);
}

void PacketLog::Line(const char* direction, int interface_number, std::span<const std::uint8_t> packet) {
    if (!out_.is_open()) {
        return;
    }
    out_ << direction << ' ' << interface_number << ' ' << ToHex(packet) << '\n';
    out_.flush();
}

}  // namespace vantrel::emu
