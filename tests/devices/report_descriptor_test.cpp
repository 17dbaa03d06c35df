#include "devices/report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<std::size_t> Largest(const Bytes& descriptor) { return LargestOutputReportBytes(descriptor); }

// A vendor configuration collection without report ids: 64-byte input and
// 64-byte output reports.
const Bytes kConfigurationInterface = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x00,        // Usage (Undefined)
    0xA1, 0x01,        // Collection (Application)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x40,        //   Report Count (64)
    0x09, 0x00,        //   Usage (Undefined)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0x95, 0x40,        //   Report Count (64)
    0x09, 0x00,        //   Usage (Undefined)
    0x91, 0x02,        //   Output (Data, Variable, Absolute)
    0xC0,              // End Collection
};

// A three-button mouse: inputs only.
const Bytes kPointerInterface = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,  // Mouse, Pointer
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,  // Buttons 1-3, 0..1
    0x95, 0x03, 0x75, 0x01, 0x81, 0x02,                          // 3 × 1 bit Input
    0x95, 0x01, 0x75, 0x05, 0x81, 0x03,                          // 5 bits padding Input
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F,  // X, Y, -127..127
    0x75, 0x08, 0x95, 0x02, 0x81, 0x06,                          // 2 × 8 bits Input
    0xC0, 0xC0,
};

TEST(LargestOutputReportBytes, ReadsTheOutputReportOfAnUnnumberedInterface) {
    EXPECT_EQ(Largest(kConfigurationInterface), 64u);
}

TEST(LargestOutputReportBytes, InputAndFeatureItemsDoNotCount) {
    const Bytes descriptor = {0x75, 0x08, 0x95, 0x20, 0x81, 0x02,   // 32-byte Input
                              0x95, 0x80, 0xB1, 0x02,               // 128-byte Feature
                              0x95, 0x10, 0x91, 0x02};              // 16-byte Output
    EXPECT_EQ(Largest(descriptor), 16u);
}

TEST(LargestOutputReportBytes, AnInterfaceWithoutOutputReportsGivesNothing) {
    EXPECT_EQ(Largest(kPointerInterface), std::nullopt);
}

TEST(LargestOutputReportBytes, NumberedReportsAreTalliedApartAndTheLargestWins) {
    const Bytes descriptor = {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x91, 0x02,   // id 1: 8 bytes
                              0x85, 0x02, 0x95, 0x20, 0x91, 0x02,               // id 2: 32 bytes
                              0x85, 0x03, 0x95, 0x10, 0x91, 0x02};              // id 3: 16 bytes
    EXPECT_EQ(Largest(descriptor), 32u);
}

TEST(LargestOutputReportBytes, ItemsOfOneReportAddUpAndRoundUpToWholeBytes) {
    const Bytes descriptor = {0x75, 0x01, 0x95, 0x03, 0x91, 0x02,   // 3 bits
                              0x75, 0x05, 0x95, 0x01, 0x91, 0x03,   // 5 bits
                              0x75, 0x04, 0x95, 0x01, 0x91, 0x02};  // 4 bits: 12 bits in all
    EXPECT_EQ(Largest(descriptor), 2u);
}

TEST(LargestOutputReportBytes, PopRestoresTheGlobalsThatPushSaved) {
    const Bytes descriptor = {0x75, 0x08, 0x95, 0x04,  // 8 bits × 4
                              0xA4,                    // Push
                              0x95, 0x10, 0x91, 0x02,  // 16 bytes
                              0xB4,                    // Pop: count back to 4
                              0x91, 0x02};             // 4 bytes
    EXPECT_EQ(Largest(descriptor), 20u);
}

TEST(LargestOutputReportBytes, ReadsFourByteItemData) {
    const Bytes descriptor = {0x77, 0x08, 0x00, 0x00, 0x00,   // Report Size, 4-byte data: 8
                              0x97, 0x41, 0x00, 0x00, 0x00,   // Report Count, 4-byte data: 65
                              0x91, 0x02};
    EXPECT_EQ(Largest(descriptor), 65u);
}

TEST(LargestOutputReportBytes, SkipsLongItems) {
    const Bytes descriptor = {0xFE, 0x02, 0x10, 0x91, 0x02,  // long item whose data looks like an Output
                              0x75, 0x08, 0x95, 0x05, 0x91, 0x02};
    EXPECT_EQ(Largest(descriptor), 5u);
}

TEST(LargestOutputReportBytes, AnItemCutOffGivesNothing) {
    const Bytes descriptor = {0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0x26, 0xFF};
    EXPECT_EQ(Largest(descriptor), std::nullopt);
}

TEST(LargestOutputReportBytes, ALongItemCutOffGivesNothing) {
    EXPECT_EQ(Largest(Bytes{0x75, 0x08, 0x95, 0x01, 0x91, 0x02, 0xFE, 0x05, 0x10, 0x01}), std::nullopt);
}

TEST(LargestOutputReportBytes, PopWithoutPushGivesNothing) {
    EXPECT_EQ(Largest(Bytes{0x75, 0x08, 0x95, 0x01, 0x91, 0x02, 0xB4}), std::nullopt);
}

TEST(LargestOutputReportBytes, AnAbsurdReportSizeGivesNothingRatherThanOverflowing) {
    const Bytes descriptor = {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02, 0x91, 0x02};
    EXPECT_EQ(Largest(descriptor), std::nullopt);
}

TEST(LargestOutputReportBytes, AnEmptyDescriptorGivesNothing) { EXPECT_EQ(Largest(Bytes{}), std::nullopt); }

}  // namespace
}  // namespace vantrel
