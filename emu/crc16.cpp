/*
 * Computes CRC-16/MODBUS over a byte span one bit at a time: each byte is XORed into the low end,
 * then shifted right eight times, folding in the reflected polynomial whenever a one drops out.
 */
#include "emu/crc16.h"

namespace vantrel::emu {

namespace {
constexpr std::uint16_t kPolynomial = 0xA001;  // 0x8005 bit-reversed
constexpr std::uint16_t kInitial = 0xFFFF;
}  // namespace

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = kInitial;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            const bool carry = (crc & 1) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (carry) {
                crc ^= kPolynomial;
            }
        }
    }
    return crc;
}

}  // namespace vantrel::emu
