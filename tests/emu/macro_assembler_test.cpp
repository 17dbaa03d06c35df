/*
 * Tests MacroAssembler::Take, which receives a packet field, a data length and the packet's 27
 * data bytes, and returns kStored, kPending or kRejected. The packet field's high nibble is the
 * packet index and its low nibble the packet count. A finished macro appears in Macros() under its
 * first data byte. The tests cover single- and multi-packet uploads, packets out of order, a count
 * that changes midway, bad lengths and fields, replacing a slot, and Clear.
 */
#include "emu/macro_assembler.h"

#include <vector>

#include <gtest/gtest.h>

namespace vantrel::emu {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Macro data of `events` 4-byte events for slot `slot`.
Bytes MacroData(std::uint8_t slot, int events) {
    // The data is a slot byte plus four bytes per event. Event bytes count up from 0x40, so a byte
    // that lands in the wrong place changes the comparison.
    Bytes data{slot};
    for (int i = 0; i < events * 4; ++i) {
        data.push_back(static_cast<std::uint8_t>(0x40 + i));
    }
    return data;
}

// The packet's 27 data bytes: `length` bytes of `data` from `from`, then zeros.
Bytes Packet(const Bytes& data, std::size_t from, std::size_t length) {
    Bytes packet(27, 0);
    // `from + length` must stay within `data`; copy_n does not check bounds.
    std::copy_n(data.begin() + static_cast<long>(from), length, packet.begin());
    return packet;
}

TEST(MacroAssemblerTest, OnePacketMacroIsStoredUnderItsFirstByte) {
    MacroAssembler assembler;
    const Bytes data = MacroData(3, 6);  // 25 bytes
    // One slot byte plus six events of 4 bytes is 25, the most a single packet carries.
    EXPECT_EQ(assembler.Take(0x01, 25, Packet(data, 0, 25)), MacroAssembler::Result::kStored);
    ASSERT_EQ(assembler.Macros().count(3), 1u);
    EXPECT_EQ(assembler.Macros().at(3), data);
}

TEST(MacroAssemblerTest, TwoPacketsGrowOneMacro) {
    MacroAssembler assembler;
    const Bytes data = MacroData(4, 7);  // 29 bytes: 27 + 2
    // While the upload is pending, nothing shows in Macros().
    EXPECT_EQ(assembler.Take(0x02, 27, Packet(data, 0, 27)), MacroAssembler::Result::kPending);
    EXPECT_TRUE(assembler.Macros().empty());
    // 0x12 is packet index 1 of a count of 2, the last one, so the macro is stored.
    EXPECT_EQ(assembler.Take(0x12, 2, Packet(data, 27, 2)), MacroAssembler::Result::kStored);
    EXPECT_EQ(assembler.Macros().at(4), data);
}

TEST(MacroAssemblerTest, APacketOutOfOrderDropsTheUnfinishedMacro) {
    MacroAssembler assembler;
    const Bytes data = MacroData(4, 20);  // 81 bytes: three full packets
    EXPECT_EQ(assembler.Take(0x03, 27, Packet(data, 0, 27)), MacroAssembler::Result::kPending);
    // Index 2 arrives before index 1. The rejection throws away the partial macro, so the correct
    // index 1 sent afterwards is refused as well.
    EXPECT_EQ(assembler.Take(0x23, 27, Packet(data, 54, 27)), MacroAssembler::Result::kRejected);
    EXPECT_EQ(assembler.Take(0x13, 27, Packet(data, 27, 27)), MacroAssembler::Result::kRejected);
    EXPECT_TRUE(assembler.Macros().empty());
}

TEST(MacroAssemblerTest, ACountThatChangesMidwayIsRejected) {
    MacroAssembler assembler;
    const Bytes data = MacroData(4, 20);
    assembler.Take(0x03, 27, Packet(data, 0, 27));
    // This packet claims a count of 2 while the upload began with 3.
    EXPECT_EQ(assembler.Take(0x12, 27, Packet(data, 27, 27)), MacroAssembler::Result::kRejected);
}

TEST(MacroAssemblerTest, EmptyOrOverlongPacketsAreRejected) {
    MacroAssembler assembler;
    const Bytes data = MacroData(1, 6);
    // These are refused in turn: a length of 0, a length of 28 (more than the 27 bytes a packet
    // holds), a count of 0, and index 1 of a count of 1.
    EXPECT_EQ(assembler.Take(0x01, 0, Packet(data, 0, 0)), MacroAssembler::Result::kRejected);
    EXPECT_EQ(assembler.Take(0x01, 28, Packet(data, 0, 25)), MacroAssembler::Result::kRejected);
    EXPECT_EQ(assembler.Take(0x00, 25, Packet(data, 0, 25)), MacroAssembler::Result::kRejected);
    EXPECT_EQ(assembler.Take(0x11, 25, Packet(data, 0, 25)), MacroAssembler::Result::kRejected);
    EXPECT_TRUE(assembler.Macros().empty());
}

TEST(MacroAssemblerTest, ANewUploadReplacesTheSlot) {
    MacroAssembler assembler;
    const Bytes first = MacroData(2, 6);
    const Bytes second = MacroData(2, 1);
    assembler.Take(0x01, 25, Packet(first, 0, 25));
    // A later upload to the same slot replaces the earlier macro even though it is shorter.
    assembler.Take(0x01, 5, Packet(second, 0, 5));
    EXPECT_EQ(assembler.Macros().at(2), second);
    assembler.Clear();
    EXPECT_TRUE(assembler.Macros().empty());
}

}  // namespace
}  // namespace vantrel::emu
