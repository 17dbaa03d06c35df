/*
 * Checks that OnePerPath collapses HID enumeration entries sharing a path into one entry per path.
 * Entry builds entries that differ only in path, usage page and usage, and Summary reduces a
 * result to those three fields so a whole result list compares in one EXPECT_EQ. The cases pin
 * down which duplicate survives. The entry with usage page 0x0001 and usage 0x0000, the
 * configuration usage, wins over the others. Failing that, the first entry wins, and paths come
 * out in the order they first appear.
 */
#include "devices/interface_dedup.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Fixes vid and pid to the same values for every entry, so only path and usage can tell entries
// apart.
HidDeviceInfo Entry(std::string path, unsigned usage_page, unsigned usage) {
    HidDeviceInfo info;
    info.path = std::move(path);
    info.vid = 0x1209;
    info.pid = 0x0001;
    info.usage_page = usage_page;
    info.usage = usage;
    return info;
}

struct PathAndUsage {
    std::string path;
    unsigned usage_page;
    unsigned usage;
    // The defaulted comparison lets EXPECT_EQ compare whole summaries field by field.
    bool operator==(const PathAndUsage&) const = default;
};

std::vector<PathAndUsage> Summary(const std::vector<HidDeviceInfo>& entries) {
    std::vector<PathAndUsage> summary;
    for (const HidDeviceInfo& e : entries) summary.push_back({e.path, e.usage_page, e.usage});
    return summary;
}

TEST(OnePerPath, KeepsTheConfigurationUsageOfAPathListedTwice) {
    const auto unique = OnePerPath({Entry("/dev/hidraw2", 0x000C, 0x0001), Entry("/dev/hidraw2", 0x0001, 0x0000)});
    EXPECT_EQ(Summary(unique), (std::vector<PathAndUsage>{{"/dev/hidraw2", 0x0001, 0x0000}}));
}

TEST(OnePerPath, KeepsTheFirstEntryOfAPathWithoutTheConfigurationUsage) {
    const auto unique = OnePerPath({Entry("/dev/hidraw0", 0x0001, 0x0002), Entry("/dev/hidraw0", 0x0001, 0x0006)});
    EXPECT_EQ(Summary(unique), (std::vector<PathAndUsage>{{"/dev/hidraw0", 0x0001, 0x0002}}));
}

TEST(OnePerPath, AnEarlierConfigurationEntryIsNotReplacedByALaterOne) {
    // Both entries carry the configuration usage and differ only in product, so product shows
    // which of the two was kept.
    HidDeviceInfo first = Entry("/dev/hidraw2", 0x0001, 0x0000);
    first.product = "first";
    HidDeviceInfo second = Entry("/dev/hidraw2", 0x0001, 0x0000);
    second.product = "second";
    const auto unique = OnePerPath({first, second});
    ASSERT_EQ(unique.size(), 1u);
    EXPECT_EQ(unique[0].product, "first");
}

TEST(OnePerPath, PathsKeepTheOrderOfTheirFirstAppearance) {
    // hidraw3 appears first and hidraw2 second. Their later 0x0001/0x0000 entries replace what is
    // kept for them but not their position, and hidraw0 keeps its only entry in third place.
    const auto unique = OnePerPath({Entry("/dev/hidraw3", 0xFFEF, 0x0000), Entry("/dev/hidraw2", 0x000C, 0x0001),
                                    Entry("/dev/hidraw0", 0x0001, 0x0002), Entry("/dev/hidraw2", 0x0001, 0x0000),
                                    Entry("/dev/hidraw3", 0x0001, 0x0000)});
    EXPECT_EQ(Summary(unique), (std::vector<PathAndUsage>{{"/dev/hidraw3", 0x0001, 0x0000},
                                                          {"/dev/hidraw2", 0x0001, 0x0000},
                                                          {"/dev/hidraw0", 0x0001, 0x0002}}));
}

TEST(OnePerPath, AnEmptyListStaysEmpty) { EXPECT_TRUE(OnePerPath({}).empty()); }

}  // namespace
}  // namespace vantrel
