/*
 * Checks how a hidraw device node, a HID_ID value and a USB interface number read from udev become
 * an interface path, and the two parsers behind that. ParseHidId accepts exactly three
 * colon-separated hex fields and rejects an empty field, a fourth field, a nine-digit vendor field
 * and a leading space. ParseInterfaceNumber reads one or two hex digits, ignoring a trailing
 * newline, and gives -1 otherwise. An unreadable HID id gives the device node alone.
 */
#include "devices/udev_mapping.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(InterfacePathFromUdev, BuildsTheMatchingPathOfAUsbInterface) {
    // The vendor and product fields are eight digits wide, but only their low four appear in the
    // path, so 00001209 becomes VID_1209.
    EXPECT_EQ(InterfacePathFromUdev("/dev/hidraw3", "0003:00001209:00000001", "02"),
              "/dev/hidraw3#VID_1209&PID_0001&MI_02");
}

TEST(InterfacePathFromUdev, UpperCasesLowerCaseHex) {
    EXPECT_EQ(InterfacePathFromUdev("/dev/hidraw1", "0003:0000abcd:0000ef01", "0a"),
              "/dev/hidraw1#VID_ABCD&PID_EF01&MI_0A");
}

TEST(InterfacePathFromUdev, ADeviceWithoutUsbInterfaceHasNoInterfacePart) {
    // Bluetooth and virtual HID devices have no USB interface parent.
    EXPECT_EQ(InterfacePathFromUdev("/dev/hidraw4", "0005:0000046D:0000B01A", ""), "/dev/hidraw4#VID_046D&PID_B01A");
}

TEST(InterfacePathFromUdev, AnUnreadableHidIdGivesTheDeviceNodeAlone) {
    // Covers an empty id, an id with only two fields, and an id with a non-hex digit.
    EXPECT_EQ(InterfacePathFromUdev("/dev/hidraw5", "", "02"), "/dev/hidraw5");
    EXPECT_EQ(InterfacePathFromUdev("/dev/hidraw5", "0003:1209", "02"), "/dev/hidraw5");
    EXPECT_EQ(InterfacePathFromUdev("/dev/hidraw5", "0003:0000120G:00000001", "02"), "/dev/hidraw5");
}

TEST(ParseHidId, ReadsBusVendorAndProduct) {
    const std::optional<UdevHidIds> ids = ParseHidId("0003:00001209:00000001");
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->bus, 0x3u);
    EXPECT_EQ(ids->vid, 0x1209u);
    EXPECT_EQ(ids->pid, 0x0001u);
}

TEST(ParseHidId, RejectsEmptyFieldsExtraFieldsAndOverlongNumbers) {
    EXPECT_FALSE(ParseHidId("0003::00000001"));
    EXPECT_FALSE(ParseHidId("0003:00001209:"));
    EXPECT_FALSE(ParseHidId("0003:00001209:00000001:00"));
    EXPECT_FALSE(ParseHidId("0003:000001209:00000001"));
    EXPECT_FALSE(ParseHidId(" 0003:00001209:00000001"));
}

TEST(ParseInterfaceNumber, ReadsOneOrTwoHexDigits) {
    EXPECT_EQ(ParseInterfaceNumber("02"), 2);
    EXPECT_EQ(ParseInterfaceNumber("0f"), 15);
    EXPECT_EQ(ParseInterfaceNumber("3"), 3);
    EXPECT_EQ(ParseInterfaceNumber("02\n"), 2);
}

TEST(ParseInterfaceNumber, AnythingElseIsUnknown) {
    EXPECT_EQ(ParseInterfaceNumber(""), -1);
    EXPECT_EQ(ParseInterfaceNumber("002"), -1);
    EXPECT_EQ(ParseInterfaceNumber("x2"), -1);
    EXPECT_EQ(ParseInterfaceNumber("-1"), -1);
}

}  // namespace
}  // namespace vantrel
