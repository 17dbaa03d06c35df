#pragma once

#include <cstdint>
#include <span>

namespace vantrel::emu {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final
// inversion, least significant bit first. Guards each firmware block.
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes);

}  // namespace vantrel::emu
