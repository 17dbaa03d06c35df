/*
 * Checks Crc16Modbus against the standard check input "123456789" and confirms that empty input
 * returns the 0xFFFF starting value. It also shows that flipping one bit in an 18-byte block
 * changes the result.
 */
#include "emu/crc16.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel::emu {
namespace {

TEST(Crc16ModbusTest, GivesTheCatalogueCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(Crc16Modbus({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0x4B37);
}

TEST(Crc16ModbusTest, NothingGivesTheInitialValue) { EXPECT_EQ(Crc16Modbus({}), 0xFFFF); }

TEST(Crc16ModbusTest, OneFlippedBitChangesTheResult) {
    std::vector<std::uint8_t> block(18, 0x5A);
    const std::uint16_t before = Crc16Modbus(block);
    block[9] ^= 0x01;
    EXPECT_NE(Crc16Modbus(block), before);
}

}  // namespace
}  // namespace vantrel::emu
