/*
 * Each byte becomes two lower-case digits, high nibble first: 0xA5 gives "a5", and an empty span
 * gives "".
 */
#include "emu/hex.h"

namespace vantrel::emu {

std::string ToHex(std::span<const std::uint8_t> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace vantrel::emu
