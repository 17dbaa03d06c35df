/*
 * Checks how emulator interface facts are parsed into a HidDeviceInfo and how a facts file on disk
 * is read. The facts are newline-separated key=value text. ParseInterfaceFacts works on the text
 * alone and leaves the path empty. ReadInterfaceFacts loads a .hid file and fills the path with
 * the .sock file beside it; SocketPathFor and FactsPathFor turn one of these names into the other
 * by swapping the extension.
 */
#include "devices/emulator_facts.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

// Every key the parser reads, in one text. vid and pid are hex, so 1209 becomes 0x1209, while
// release 258 stays decimal.
constexpr const char* kConfigurationFacts =
    "vid=1209\npid=0001\nrelease=258\nusage_page=1\nusage=0\ninterface=2\nproduct=Vantrel V7 Pro Wireless\n";

TEST(ParseInterfaceFacts, ReadsEveryFactOfTheEmulatorsFormat) {
    const std::optional<HidDeviceInfo> info = ParseInterfaceFacts(kConfigurationFacts);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->vid, 0x1209u);
    EXPECT_EQ(info->pid, 0x0001u);
    EXPECT_EQ(info->release, 258u);
    EXPECT_EQ(info->usage_page, 1u);
    EXPECT_EQ(info->usage, 0u);
    EXPECT_EQ(info->interface_number, 2);
    EXPECT_EQ(info->product, "Vantrel V7 Pro Wireless");
    EXPECT_TRUE(info->path.empty());
}

TEST(ParseInterfaceFacts, VendorAndProductIdsAreHexWithOrWithoutPrefix) {
    const auto info = ParseInterfaceFacts("vid=0x1A2b\npid=00ff\ninterface=0\n");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->vid, 0x1A2Bu);
    EXPECT_EQ(info->pid, 0x00FFu);
}

// usage_page written as 65519 and as 0xFFEF must both give 0xFFEF, so a 0x prefix switches these
// fields to hex.
TEST(ParseInterfaceFacts, OtherNumbersAreDecimalUnlessWrittenAsHex) {
    const auto decimal = ParseInterfaceFacts("vid=1209\npid=1\ninterface=3\nusage_page=65519\nrelease=10\n");
    ASSERT_TRUE(decimal);
    EXPECT_EQ(decimal->usage_page, 0xFFEFu);
    EXPECT_EQ(decimal->release, 10u);
    const auto hex = ParseInterfaceFacts("vid=1209\npid=1\ninterface=0x03\nusage_page=0xFFEF\n");
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->usage_page, 0xFFEFu);
    EXPECT_EQ(hex->interface_number, 3);
}

// Spaces around keys and values and a trailing carriage return are trimmed, and blank lines are
// skipped. An unknown key such as colour does not stop parsing, and the space inside the product
// survives.
TEST(ParseInterfaceFacts, BlanksCarriageReturnsAndUnknownKeysAreIgnored) {
    const auto info =
        ParseInterfaceFacts("  vid = 1209 \r\ncolour=red\r\npid=0002\r\n\r\ninterface= 2\r\nproduct= A B \r\n");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pid, 0x0002u);
    EXPECT_EQ(info->interface_number, 2);
    EXPECT_EQ(info->product, "A B");
}

// Only the first equals sign splits the key from the value.
TEST(ParseInterfaceFacts, AProductMayContainAnEqualsSign) {
    const auto info = ParseInterfaceFacts("vid=1209\npid=1\ninterface=2\nproduct=V7 = Pro");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->product, "V7 = Pro");
}

// vid, pid and interface are each required on their own, and text with no key=value line at all,
// whether empty or binary, is also rejected.
TEST(ParseInterfaceFacts, FactsWithoutVidPidOrInterfaceAreRejected) {
    EXPECT_FALSE(ParseInterfaceFacts("pid=0001\ninterface=2\n"));
    EXPECT_FALSE(ParseInterfaceFacts("vid=1209\ninterface=2\n"));
    EXPECT_FALSE(ParseInterfaceFacts("vid=1209\npid=0001\n"));
    EXPECT_FALSE(ParseInterfaceFacts(""));
    EXPECT_FALSE(ParseInterfaceFacts("\x01\x02 garbage without equals"));
}

TEST(SocketPathFor, SwapsTheFactsExtensionForTheSocketOne) {
    EXPECT_EQ(SocketPathFor("emu/mouse-2.hid"), std::filesystem::path("emu/mouse-2.sock"));
    EXPECT_EQ(FactsPathFor("emu/mouse-2.sock"), std::filesystem::path("emu/mouse-2.hid"));
    // Only the last extension is swapped, so the dots in pad.v2-0 stay.
    EXPECT_EQ(FactsPathFor("emu/pad.v2-0.sock"), std::filesystem::path("emu/pad.v2-0.hid"));
}

TEST(ReadInterfaceFacts, GivesTheSocketBesideTheFileAsPath) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "mouse-2.hid", kConfigurationFacts);
    const auto info = ReadInterfaceFacts(dir / "mouse-2.hid");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->path, (dir / "mouse-2.sock").string());
    EXPECT_EQ(info->interface_number, 2);
}

TEST(ReadInterfaceFacts, AMissingOrOversizedFileGivesNothing) {
    test::TempDir dir;
    EXPECT_FALSE(ReadInterfaceFacts(dir / "mouse-2.hid"));
    // Valid facts followed by 5000 filler bytes must be refused for their size, even though they
    // would parse.
    test::WriteFileBytes(dir / "big.hid", std::string(kConfigurationFacts) + std::string(5000, '#'));
    EXPECT_FALSE(ReadInterfaceFacts(dir / "big.hid"));
    // A folder is not a readable facts file either.
    EXPECT_FALSE(ReadInterfaceFacts(dir.path()));
}

}  // namespace
}  // namespace vantrel
