#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "devices/hid_backend.h"

namespace vantrel {

// An emulated interface NAME-IF appears in the emulator folder as the socket
// "NAME-IF.sock" and, written last, its facts file "NAME-IF.hid".
inline constexpr std::string_view kFactsExtension = ".hid";
inline constexpr std::string_view kSocketExtension = ".sock";

// Usage page of the firmware-update channel.
inline constexpr unsigned kUpdateUsagePage = 0xFFEF;

// Reads the `key=value` lines of a facts file: `vid` and `pid` in hex
// (with or without "0x"), `release`, `usage_page`, `usage` and `interface`
// in decimal unless written with "0x", `product` as UTF-8 text. Blanks
// around keys and values and a CR at the line end are ignored, unknown keys
// are skipped. Nothing unless `vid`, `pid` and `interface` are all there.
// The path of the result is left empty.
std::optional<HidDeviceInfo> ParseInterfaceFacts(std::string_view text);

// The socket that belongs to a facts file: "x/mouse-2.hid" → "x/mouse-2.sock".
std::filesystem::path SocketPathFor(const std::filesystem::path& facts_file);
// The facts file beside a socket: "x/mouse-2.sock" → "x/mouse-2.hid".
std::filesystem::path FactsPathFor(const std::filesystem::path& socket_path);

// Reads and parses a facts file; the path of the result is its socket.
std::optional<HidDeviceInfo> ReadInterfaceFacts(const std::filesystem::path& facts_file);

}  // namespace vantrel
