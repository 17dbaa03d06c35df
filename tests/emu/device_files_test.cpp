/*
 * Checks the folder layout of an emulated device: per-interface "<name>-<number>.sock" and ".hid"
 * files plus "<name>.ctl". It also checks the key=value text of a facts file, that writing one
 * leaves no other file behind, and which device names are accepted.
 */
#include "emu/device_files.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel::emu {
namespace {

TEST(DeviceFilesTest, NamesFollowTheFolderLayout) {
    EXPECT_EQ(InterfaceSocketPath("/d", "mouse", 2), "/d/mouse-2.sock");
    EXPECT_EQ(InterfaceFactsPath("/d", "mouse", 3), "/d/mouse-3.hid");
    EXPECT_EQ(ControlSocketPath("/d", "m"), "/d/m.ctl");
}

TEST(DeviceFilesTest, FactsAreKeyValueLinesWithHexIds) {
    InterfaceFacts facts;
    facts.vid = 0x1209;
    facts.pid = 0x000A;
    facts.release = 0x0105;
    facts.usage_page = 0xFFEF;
    facts.usage = 0;
    facts.interface_number = 3;
    facts.product = "Vantrel\nV7";
    // The vid and pid are written as four lowercase hex digits, while release and usage values are
    // decimal: 0x0105 becomes 261 and 0xFFEF becomes 65519. The newline inside the product name is
    // dropped, so it cannot start a new line in the file.
    EXPECT_EQ(FormatInterfaceFacts(facts),
              "vid=1209\npid=000a\nrelease=261\nusage_page=65519\nusage=0\ninterface=3\nproduct=VantrelV7\n");
}

TEST(DeviceFilesTest, WritingFactsLeavesOnlyTheFinalFile) {
    test::TempDir dir;
    InterfaceFacts facts;
    facts.product = "x";
    ASSERT_TRUE(WriteInterfaceFacts(dir / "m-2.hid", facts));
    EXPECT_EQ(test::ReadFileBytes(dir / "m-2.hid"), FormatInterfaceFacts(facts));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(DeviceFilesTest, WritingIntoAMissingFolderFails) {
    test::TempDir dir;
    EXPECT_FALSE(WriteInterfaceFacts(dir / "missing" / "m-2.hid", InterfaceFacts{}));
}

TEST(DeviceFilesTest, OnlyPlainNamesAreDeviceNames) {
    EXPECT_TRUE(IsValidDeviceName("mouse"));
    EXPECT_TRUE(IsValidDeviceName("mouse-2"));
    EXPECT_FALSE(IsValidDeviceName(""));
    // A slash or ".." would lead outside the folder once the name is joined into a path, so both
    // are refused.
    EXPECT_FALSE(IsValidDeviceName("a/b"));
    EXPECT_FALSE(IsValidDeviceName(".."));
}

}  // namespace
}  // namespace vantrel::emu
