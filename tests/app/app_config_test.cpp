/*
 * Tests ReadAppConfig against hand-written config.xml files in a temporary folder. It checks the
 * languages taken from lan elements, the default language, the instance name from the software
 * caption and the loaded flag. Further cases cover element order, letter case, values that do not
 * parse, and files that are missing, malformed or have another root.
 */
#include "app/app_config.h"

#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::TempDir;
using test::WriteFileBytes;

class AppConfigTest : public ::testing::Test {
protected:
    // Each call overwrites the same config.xml, so a test sees only the text it passed last.
    AppConfig Read(const std::string& xml) {
        WriteFileBytes(dir_ / "config.xml", xml);
        return ReadAppConfig(dir_ / "config.xml");
    }

    TempDir dir_;
};

TEST_F(AppConfigTest, ReadsLanguagesDefaultAndInstanceName) {
    const AppConfig config = Read(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<config>\n"
        "  <language.info default_lan=\"2052\">\n"
        "    <lan value=\"1033\"/>\n"
        "    <lan value=\"2052\"/>\n"
        "  </language.info>\n"
        "  <software caption=\"Vantrel\" version=\"1.0\"/>\n"
        "  <device_list/>\n"
        "</config>\n");
    EXPECT_TRUE(config.loaded);
    EXPECT_EQ(config.languages, (std::set<int>{1033, 2052}));
    EXPECT_EQ(config.default_language, 2052);
    EXPECT_EQ(config.instance_name, "Vantrel");
}

// Languages are still read, but a software element ahead of language.info yields no name, so its
// place in the file matters.
TEST_F(AppConfigTest, SoftwareBeforeLanguageInfoIsNotFound) {
    const AppConfig config = Read(
        "<config><software caption=\"Vantrel\"/>"
        "<language.info default_lan=\"1033\"><lan value=\"1033\"/></language.info></config>");
    EXPECT_TRUE(config.loaded);
    EXPECT_EQ(config.languages, std::set<int>{1033});
    EXPECT_EQ(config.instance_name, "");
}

// With no language.info at all, software is found wherever it stands.
TEST_F(AppConfigTest, SoftwareIsFoundWithoutLanguageInfo) {
    const AppConfig config = Read("<config><device_list/><software caption=\"Vantrel\"/></config>");
    EXPECT_TRUE(config.languages.empty());
    EXPECT_EQ(config.default_language, 0);
    EXPECT_EQ(config.instance_name, "Vantrel");
}

TEST_F(AppConfigTest, SoftwareWithoutCaptionGivesAnEmptyName) {
    EXPECT_EQ(Read("<config><software version=\"2\"/></config>").instance_name, "");
}

// "x" and a missing value both become 0 and merge into one set entry; the leading blank in " 1041"
// still parses; an absent default_lan gives 0.
TEST_F(AppConfigTest, LanValuesThatDoNotParseCountAsZero) {
    const AppConfig config = Read(
        "<config><language.info><lan value=\"x\"/><lan/><lan value=\" 1041\"/></language.info></config>");
    EXPECT_EQ(config.languages, (std::set<int>{0, 1041}));
    EXPECT_EQ(config.default_language, 0);
}

// Only direct lan children of language.info count: a lan outside it, a lan nested in a lan and an
// element of another name are all ignored.
TEST_F(AppConfigTest, OnlyLanChildrenOfLanguageInfoCount) {
    const AppConfig config = Read(
        "<config><lan value=\"1049\"/><language.info default_lan=\"1033\">"
        "<other value=\"1040\"/><lan value=\"1033\"><lan value=\"1031\"/></lan>"
        "</language.info></config>");
    EXPECT_EQ(config.languages, std::set<int>{1033});
}

// The root is still config, so loaded stays true while the miscased elements are ignored.
TEST_F(AppConfigTest, NamesAreCaseSensitive) {
    const AppConfig config = Read(
        "<config><Language.Info><lan value=\"1033\"/></Language.Info><Software caption=\"X\"/></config>");
    EXPECT_TRUE(config.loaded);
    EXPECT_TRUE(config.languages.empty());
    EXPECT_EQ(config.instance_name, "");
}

TEST_F(AppConfigTest, EmptyConfigElementIsLoadedWithNothingInIt) {
    const AppConfig config = Read("<config/>");
    EXPECT_TRUE(config.loaded);
    EXPECT_TRUE(config.languages.empty());
    EXPECT_EQ(config.instance_name, "");
}

TEST_F(AppConfigTest, MissingFileLeavesEverythingEmpty) {
    const AppConfig config = ReadAppConfig(dir_ / "absent.xml");
    EXPECT_FALSE(config.loaded);
    EXPECT_TRUE(config.languages.empty());
    EXPECT_EQ(config.instance_name, "");
}

TEST_F(AppConfigTest, OtherRootElementLeavesEverythingEmpty) {
    const AppConfig config = Read("<settings><software caption=\"Vantrel\"/></settings>");
    EXPECT_FALSE(config.loaded);
    EXPECT_EQ(config.instance_name, "");
}

// The unclosed language.info makes the file malformed, and the lan read before the error is not
// kept.
TEST_F(AppConfigTest, MalformedFileLeavesEverythingEmpty) {
    const AppConfig config = Read("<config><language.info><lan value=\"1033\"/></config>");
    EXPECT_FALSE(config.loaded);
    EXPECT_TRUE(config.languages.empty());
}

}  // namespace
}  // namespace vantrel
