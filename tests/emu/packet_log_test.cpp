/*
 * Tests the text log of packets. Each Out, In or Reject call appends one line holding a tag, the
 * number passed first, an optional reason for Reject, and the bytes as lower-case hex with no
 * separators. Open truncates any existing file and returns false when the file cannot be created.
 */
#include "emu/packet_log.h"

#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel::emu {
namespace {

TEST(PacketLogTest, WritesOneLowerCaseHexLinePerPacket) {
    test::TempDir dir;
    PacketLog log;
    ASSERT_TRUE(log.Open(dir / "log"));
    const std::vector<std::uint8_t> out = {0x00, 0x10, 0xAB};
    const std::vector<std::uint8_t> in = {0xC2, 0x26};
    // Tracing the bytes {0x00,0x10,0xAB} gives "0010ab", so every byte is padded to two digits and
    // its letters come out lower case.
    log.Out(2, out);
    log.In(3, in);
    EXPECT_EQ(test::ReadFileBytes(dir / "log"), "OUT 2 0010ab\nIN 3 c226\n");
}

TEST(PacketLogTest, ARefusedReportGetsAnotherLineWithTheReason) {
    test::TempDir dir;
    PacketLog log;
    ASSERT_TRUE(log.Open(dir / "log"));
    const std::vector<std::uint8_t> out = {0x00, 0x33, 0x00};
    log.Out(2, out);
    log.Reject(2, "code", out);
    EXPECT_EQ(test::ReadFileBytes(dir / "log"), "OUT 2 003300\nREJECT 2 code 003300\n");
    // RejectLine is static and builds the same text without the trailing newline, so no open log
    // is needed.
    EXPECT_EQ(PacketLog::RejectLine(3, "fill", out), "REJECT 3 fill 003300");
}

TEST(PacketLogTest, OpeningStartsAFreshLog) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "log", "old\n");
    PacketLog log;
    ASSERT_TRUE(log.Open(dir / "log"));
    EXPECT_EQ(test::ReadFileBytes(dir / "log"), "");
}

TEST(PacketLogTest, AnUnwritablePathFailsToOpen) {
    test::TempDir dir;
    PacketLog log;
    // The directory "missing" is never created, so Open fails and the log stays closed.
    EXPECT_FALSE(log.Open(dir / "missing" / "log"));
    EXPECT_FALSE(log.IsOpen());
}

}  // namespace
}  // namespace vantrel::emu
