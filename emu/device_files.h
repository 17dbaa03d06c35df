#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vantrel::emu {

// The facts of one HID interface, as its .hid file carries them.
struct InterfaceFacts {
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    std::uint16_t release = 0;
    std::uint16_t usage_page = 0;
    std::uint16_t usage = 0;
    int interface_number = 0;
    std::string product;
};

// "NAME-IF.sock": the interface's socket.
std::filesystem::path InterfaceSocketPath(const std::filesystem::path& dir, const std::string& name,
                                          int interface_number);
// "NAME-IF.hid": the interface's facts; its appearance is the plug-in.
std::filesystem::path InterfaceFactsPath(const std::filesystem::path& dir, const std::string& name,
                                         int interface_number);
// "NAME.ctl": the device's control socket.
std::filesystem::path ControlSocketPath(const std::filesystem::path& dir, const std::string& name);

// A device name is one plain file name part: not empty, no '/', no NUL, not "." or "..".
bool IsValidDeviceName(const std::string& name);

// key=value lines: vid and pid as four hex digits, the rest decimal, the
// product string as it is (line breaks would end it, so they are dropped).
std::string FormatInterfaceFacts(const InterfaceFacts& facts);

// Writes the facts under a temporary name, then renames it into place, so
// a watcher never sees half a file. False when either step fails.
bool WriteInterfaceFacts(const std::filesystem::path& path, const InterfaceFacts& facts);

}  // namespace vantrel::emu
