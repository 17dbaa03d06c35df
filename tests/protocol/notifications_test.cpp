/*
 * Pins ParseNotification, which turns a report from the mouse into a kind and its fields. A 0xC2
 * report carries the DPI stage count and the active stage as the two halves of one byte. A 0xC0
 * report carries the link state and two battery bytes. Any other report is kNone, and bytes a
 * short report lacks are read as zero.
 */
#include "protocol/notifications.h"

#include <array>
#include <cstdint>
#include <span>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ParseNotification, ReadsStageCountFromTheLowAndActiveStageFromTheHighNibble) {
    // In 0x23 the low half, 3, is the count and the high half, 2, is the index.
    const std::array<std::uint8_t, 2> report = {0xC2, 0x23};
    const Notification n = ParseNotification(report);
    EXPECT_EQ(n.kind, NotificationKind::kDpiChange);
    EXPECT_EQ(n.dpi_count, 3);
    EXPECT_EQ(n.dpi_index, 2);
}

TEST(ParseNotification, PassesEveryNibbleValueOfADpiChangeThrough) {
    // Index 15 with count 6 passes as read: the parser does not check the index against the count.
    const std::array<std::uint8_t, 6> report = {0xC2, 0xF6, 0x00, 0x00, 0x00, 0x00};
    const Notification n = ParseNotification(report);
    EXPECT_EQ(n.dpi_count, 6);
    EXPECT_EQ(n.dpi_index, 15);
}

TEST(ParseNotification, ALinkReportWithOneIsAConnectedMouseWithItsBattery) {
    // Byte 1 equal to 1 means connected, and bytes 2 and 3 are the battery values.
    const std::array<std::uint8_t, 6> report = {0xC0, 0x01, 0x55, 0x64, 0x00, 0x00};
    const Notification n = ParseNotification(report);
    EXPECT_EQ(n.kind, NotificationKind::kRadioLink);
    EXPECT_TRUE(n.connected);
    EXPECT_EQ(n.battery_first, 0x55);
    EXPECT_EQ(n.battery_second, 0x64);
    EXPECT_TRUE(n.battery_shown);
}

TEST(ParseNotification, ALinkReportWithAnyOtherValueIsNoMouse) {
    const std::array<std::uint8_t, 4> lost = {0xC0, 0x00, 0x32, 0x10};
    // Only 1 counts as connected; 2 is still a radio-link report, but one with no mouse.
    const std::array<std::uint8_t, 4> two = {0xC0, 0x02, 0x32, 0x10};
    EXPECT_FALSE(ParseNotification(lost).connected);
    EXPECT_FALSE(ParseNotification(two).connected);
    EXPECT_EQ(ParseNotification(two).kind, NotificationKind::kRadioLink);
}

TEST(ParseNotification, ABatteryValueOfZeroLeavesTheBatteryDisplayAlone) {
    // Whether the battery is shown follows only the first battery byte; a non-zero second byte
    // does not turn it on.
    const std::array<std::uint8_t, 4> report = {0xC0, 0x01, 0x00, 0x64};
    const Notification n = ParseNotification(report);
    EXPECT_TRUE(n.connected);
    EXPECT_FALSE(n.battery_shown);
}

TEST(ParseNotification, BytesThatWereNotReadCountAsZero) {
    // A two-byte link report still counts as connected, with the battery read as 0 and therefore
    // hidden; a lone 0xC2 gives a count of 0.
    const std::array<std::uint8_t, 2> report = {0xC0, 0x01};
    const Notification n = ParseNotification(report);
    EXPECT_TRUE(n.connected);
    EXPECT_EQ(n.battery_first, 0);
    EXPECT_FALSE(n.battery_shown);
    const std::array<std::uint8_t, 1> dpi_code_only = {0xC2};
    EXPECT_EQ(ParseNotification(dpi_code_only).kind, NotificationKind::kDpiChange);
    EXPECT_EQ(ParseNotification(dpi_code_only).dpi_count, 0);
}

TEST(ParseNotification, AnyOtherReportIsNone) {
    const std::array<std::uint8_t, 4> answer = {0x12, 0x00, 0x00, 0x00};
    const std::array<std::uint8_t, 2> near_miss = {0xC1, 0x01};
    EXPECT_EQ(ParseNotification(answer).kind, NotificationKind::kNone);
    EXPECT_EQ(ParseNotification(near_miss).kind, NotificationKind::kNone);
    // An empty report has no code to match, so it is kNone as well.
    EXPECT_EQ(ParseNotification(std::span<const std::uint8_t>()).kind, NotificationKind::kNone);
}

}  // namespace
}  // namespace vantrel
