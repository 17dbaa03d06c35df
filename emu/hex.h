#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantrel::emu {

// Bytes as lower-case hexadecimal without separators ("0a1b"), the form of
// the state JSON and the packet log.
std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace vantrel::emu
