/*
 * Pins down the version helpers. CompareVersions returns 0, 1 or -1 for equal, newer or older
 * server versions with the same part count, and 2 whenever the part counts differ.
 * DottedFirmwareVersion builds the shown firmware form by code point, and IsPlainVersionName
 * screens names. The label functions join a Language text to the version.
 */
#include "update/versions.h"

#include <gtest/gtest.h>

#include "app/language.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

TEST(CompareVersionsTest, EqualVersionsGiveZero) {
    EXPECT_EQ(CompareVersions("105", "105"), 0);
    EXPECT_EQ(CompareVersions("1.2.3", "1.2.3"), 0);
}

TEST(CompareVersionsTest, ALargerServerPartGivesOne) {
    EXPECT_EQ(CompareVersions("105", "106"), 1);
    EXPECT_EQ(CompareVersions("1.2.3", "1.3.0"), 1);
    EXPECT_EQ(CompareVersions("1.9", "1.10"), 1);  // numbers, not text
}

TEST(CompareVersionsTest, ASmallerServerPartGivesMinusOne) {
    EXPECT_EQ(CompareVersions("106", "105"), -1);
    EXPECT_EQ(CompareVersions("2.0", "1.9"), -1);
}

TEST(CompareVersionsTest, TheFirstUnequalPartDecides) {
    EXPECT_EQ(CompareVersions("1.5.0", "2.0.9"), 1);
    EXPECT_EQ(CompareVersions("2.0.9", "1.5.0"), -1);
}

// Part counts are compared before any values, so 2 says only that the shapes differ, not which
// version is newer.
TEST(CompareVersionsTest, DifferentPartCountsGiveTwo) {
    EXPECT_EQ(CompareVersions("105", "1.05"), 2);
    EXPECT_EQ(CompareVersions("1.0.5", "1.0"), 2);
    EXPECT_EQ(CompareVersions("9.9", "1"), 2);  // even when the server's is older
}

TEST(CompareVersionsTest, PartsCompareAsDecimalNumbers) {
    // Parts are compared as numbers, so leading zeros drop out: 05 and 5 are both five.
    EXPECT_EQ(CompareVersions("1.05", "1.5"), 0);
    EXPECT_EQ(CompareVersions("1.x", "1.0"), 0);  // a part without digits counts as 0
    // A part with trailing letters still compares below 3 here, which fits its leading digit 2
    // being read.
    EXPECT_EQ(CompareVersions("1.2beta", "1.3"), 1);
}

TEST(DottedFirmwareVersionTest, ShowsFirstCharacterDotAndLastTwo) {
    EXPECT_EQ(DottedFirmwareVersion("106"), "1.06");
    EXPECT_EQ(DottedFirmwareVersion("A12"), "A.12");
    EXPECT_EQ(DottedFirmwareVersion("1234"), "1.34");
}

// Under three characters the two pieces share characters: 5 gives 5, dot, 5, and 12 gives 1, dot,
// 12.
TEST(DottedFirmwareVersionTest, ShortTextsOverlap) {
    EXPECT_EQ(DottedFirmwareVersion("5"), "5.5");
    EXPECT_EQ(DottedFirmwareVersion("12"), "1.12");
}

// A two-byte first character and a three-byte last character stay whole, so the split counts code
// points.
TEST(DottedFirmwareVersionTest, CountsCodePointsNotBytes) {
    EXPECT_EQ(DottedFirmwareVersion("\xC3\xA9" "05"), "\xC3\xA9.05");
    EXPECT_EQ(DottedFirmwareVersion("10\xE2\x82\xAC"), "1.0\xE2\x82\xAC");
}

TEST(IsPlainVersionNameTest, RefusesSeparatorsAndEmptyText) {
    EXPECT_TRUE(IsPlainVersionName("1.06"));
    EXPECT_TRUE(IsPlainVersionName("106"));
    EXPECT_FALSE(IsPlainVersionName(""));
    EXPECT_FALSE(IsPlainVersionName("../x"));
    EXPECT_FALSE(IsPlainVersionName("a\\b"));
    // Built with an explicit length of three, so the string really holds the embedded NUL between
    // the digits.
    EXPECT_FALSE(IsPlainVersionName(std::string("1\0" "2", 3)));
}

class VersionLabelTest : public ::testing::Test {
protected:
    Language english_{test::SourceDataDir(), Language::kEnglish};
};

TEST_F(VersionLabelTest, NewerFirmwareShowsTheDottedVersion) {
    EXPECT_EQ(FirmwareVersionLabel(kVersionNewer, "106", english_), english_.Text(kTextNewVersion) + ": V1.06");
    EXPECT_EQ(english_.Text(kTextNewVersion), "New version");
}

TEST_F(VersionLabelTest, UpToDateShowsItsText) {
    EXPECT_EQ(FirmwareVersionLabel(kVersionUpToDate, "105", english_), "Up to date");
    EXPECT_EQ(ApplicationVersionLabel(kVersionUpToDate, "5.5", english_), "Up to date");
}

TEST_F(VersionLabelTest, NewerApplicationShowsTheVersionAsItIs) {
    EXPECT_EQ(ApplicationVersionLabel(kVersionNewer, "5.6.1", english_), "New version: v5.6.1");
}

TEST_F(VersionLabelTest, LabelsFollowTheLanguage) {
    const Language chinese(test::SourceDataDir(), 2052);
    // The words come from the given Language, while the ": V1.06" suffix is the same in every
    // language.
    EXPECT_EQ(FirmwareVersionLabel(kVersionNewer, "106", chinese), chinese.Text(kTextNewVersion) + ": V1.06");
    EXPECT_NE(FirmwareVersionLabel(kVersionNewer, "106", chinese),
              FirmwareVersionLabel(kVersionNewer, "106", english_));
}

}  // namespace
}  // namespace vantrel
