/*
 * Tests of the per-model descriptor code: the text helpers ColourTextToInt, ParseLabelRect and
 * ParseFlag, LoadDescriptor, which fills a Descriptor from a model's XML, and ReadDpiDefaults and
 * ReadReportRateDefault, which copy the descriptor's defaults into a DataStore profile. The
 * fixture opens a store for device "alpha" in a temporary folder, adds one profile and writes
 * kDescriptor to alpha.xml before each test, and Setting reads a stored value back. Values such as
 * report_rate "2", sleep_light "1" or dpi_count "6" are what the store holds where no reader
 * wrote, so seeing them proves a reader left a key alone.
 */
#include "catalogue/descriptor.h"

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// Two buttons, six light flags (light_5 is 2, which reads as off), four DPI stages with colours,
// and report-rate and power defaults.
constexpr const char* kDescriptor = R"(<?xml version="1.0" encoding="UTF-8"?>
<mouse>
  <image_file mouse_img="alpha.png"/>
  <menu light="1"/>
  <custom show_dpitips="1" show_savetips="0" show_lod="1" show_sensor="2"/>
  <firmware url="https://fw.example/alpha"/>
  <mouse_key>
    <key name="81" key_value="0" direction="0" rect="170#40#60" func_desc="106" func_type="1" func_value="1"/>
    <key name="85" key_value="5" direction="1" rect="250#460#165" func_desc="142" func_type="5" func_value="3"/>
  </mouse_key>
  <mouse_info>
    <light_info>
      <light_1 enable="1"/><light_2 enable="0"/><light_3 enable="1"/>
      <light_4 enable="1"/><light_5 enable="2"/><light_6 enable="1"/>
    </light_info>
    <dpi_info default_dpi="2" dpi_count="4">
      <dpi_1 value="400" color="#FF0000"/>
      <dpi_2 value="800" color="#00FF00"/>
      <dpi_3 value="1600" color="#0000FF"/>
      <dpi_4 value="3200" color="#123456"/>
    </dpi_info>
    <report_rate default_value="4"/>
    <sleep_light value="5"/>
    <move_wakeup value="0"/>
    <move_closelight value="1"/>
  </mouse_info>
</mouse>
)";

TEST(ColourText, ConvertsEachLengthAsRedGreenBlueWithBlueInTheHighByte) {
    // The first character is dropped and the rest read as red, green, blue pairs giving R + G*256
    // + B*65536, so "#00FF00" is 0xFF*256 = 65280.
    EXPECT_EQ(ColourTextToInt("#00FF00"), 65280);
    EXPECT_EQ(ColourTextToInt("#0000FF"), 255 * 65536);
    EXPECT_EQ(ColourTextToInt("#FF0000"), 255);
    EXPECT_EQ(ColourTextToInt("#123456"), 0x12 + 0x34 * 256 + 0x56 * 65536);
    EXPECT_EQ(ColourTextToInt("#12345"), 0x12 + 0x34 * 256 + 0x5 * 65536) << "RRGGB: the last blue digit alone";
    EXPECT_EQ(ColourTextToInt("#1234"), 0x12 + 0x34 * 256);
    EXPECT_EQ(ColourTextToInt("#123"), 0x12 + 0x3 * 256) << "RRG: green from one digit";
    EXPECT_EQ(ColourTextToInt("#12"), 0x12);
    EXPECT_EQ(ColourTextToInt("x00ff00"), 65280) << "the first character is dropped whatever it is";
    // Only two to six digits after the first character convert: one digit ("#1"), seven digits or
    // an empty string give 0.
    EXPECT_EQ(ColourTextToInt("#1"), 0);
    EXPECT_EQ(ColourTextToInt("#1234567"), 0);
    EXPECT_EQ(ColourTextToInt(""), 0);
}

TEST(LabelRect, ReadsThreeValuesAndShiftsTheRestWhenASeparatorIsMissing) {
    auto check = [](const std::string& text, int x1, int x2, int y) {
        const LabelRect rect = ParseLabelRect(text);
        EXPECT_EQ(rect.x1, x1) << text;
        EXPECT_EQ(rect.x2, x2) << text;
        EXPECT_EQ(rect.y, y) << text;
    };
    // Fields are split on '#': x1 takes the first, y always the last, and x2 the second only when
    // there are three or more, so "170#60" gives 170, 0, 60 and "1#2#3#4" gives 1, 2, 4.
    check("170#40#60", 170, 40, 60);
    check("170#60", 170, 0, 60);
    check("60", 0, 0, 60);
    check("1#2#3#4", 1, 2, 4);
    check("", 0, 0, 0);
    // Empty fields read as 0.
    check("#", 0, 0, 0);
}

TEST(Flags, OnlyExactlyOneIsOn) {
    // Only the exact text "1" is on; "2", "0", empty and words are off.
    EXPECT_TRUE(ParseFlag("1"));
    EXPECT_FALSE(ParseFlag("2"));
    EXPECT_FALSE(ParseFlag("0"));
    EXPECT_FALSE(ParseFlag(""));
    EXPECT_FALSE(ParseFlag("yes"));
}

class DescriptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The db subfolder is created before the store is opened under the temporary folder.
        std::filesystem::create_directories(dir / "db");
        ASSERT_TRUE(store.OpenForDevice(dir.path(), "alpha"));
        ProfileRecord record;
        record.name = "P";
        profile = store.AddProfile(record);
        // A positive id means the profile was added.
        ASSERT_GT(profile, 0);
        WriteFileBytes(file, kDescriptor);
    }
    std::string Setting(const std::string& key) {
        // The result of GetSetting is ignored, so a test sees whatever text GetSetting left in
        // value.
        std::string value;
        store.GetSetting(profile, key, value);
        return value;
    }

    TempDir dir;
    DataStore store;
    int profile = 0;
    std::filesystem::path file = dir / "alpha.xml";
};

TEST_F(DescriptorTest, LoadReadsFlagsButtonsAndFactoryRecords) {
    Descriptor d;
    ASSERT_TRUE(LoadDescriptor(file, d));
    EXPECT_EQ(d.mouse_img, "alpha.png");
    EXPECT_TRUE(d.light_page);
    EXPECT_TRUE(d.show_dpitips);
    EXPECT_FALSE(d.show_savetips);
    EXPECT_TRUE(d.show_lod);
    EXPECT_FALSE(d.show_sensor) << "a flag of 2 is off";
    EXPECT_EQ(d.firmware_url, "https://fw.example/alpha");

    ASSERT_EQ(d.buttons.size(), 2u);
    EXPECT_EQ(d.buttons[1].name_id, 85);
    EXPECT_EQ(d.buttons[1].key_value, 5);
    EXPECT_EQ(d.buttons[1].direction, 1);
    EXPECT_EQ(d.buttons[1].x1, 250);
    EXPECT_EQ(d.buttons[1].x2, 460);
    EXPECT_EQ(d.buttons[1].y, 165);
    EXPECT_EQ(d.buttons[1].func_desc_id, 142);

    // Each key also becomes a factory KeyAssignment: key_value goes to key_code and layout_value,
    // name to layout_desc, func_type, func_value and func_desc to the macro fields, and
    // macro_value2 is 0, giving 5, 5, "85", 5, 3, "142", 0 for the second key.
    ASSERT_EQ(d.factory_keys.size(), 2u);
    const KeyAssignment& dpi = d.factory_keys[1];
    EXPECT_EQ(dpi.key_code, 5);
    EXPECT_EQ(dpi.layout_value, 5);
    EXPECT_EQ(dpi.layout_desc, "85");
    EXPECT_EQ(dpi.macro_type, 5);
    EXPECT_EQ(dpi.macro_value, 3);
    EXPECT_EQ(dpi.macro_desc, "142");
    EXPECT_EQ(dpi.macro_value2, 0);

    // light_5's enable of 2 reads as off, like any value but 1.
    const std::array<bool, 6> effects = {true, false, true, true, false, true};
    EXPECT_EQ(d.light_effects, effects);
}

TEST_F(DescriptorTest, ALightValueOtherThanOneHidesTheLightingPage) {
    WriteFileBytes(file, R"(<mouse><menu light="2"/></mouse>)");
    Descriptor d;
    // Setting light_page first shows the load writes false rather than leaving the old value.
    d.light_page = true;
    ASSERT_TRUE(LoadDescriptor(file, d));
    EXPECT_FALSE(d.light_page);
}

TEST_F(DescriptorTest, AMissingFileLeavesThePreviousModelInPlace) {
    Descriptor d;
    ASSERT_TRUE(LoadDescriptor(file, d));
    // A failed load leaves every field of d as the previous load set it.
    EXPECT_FALSE(LoadDescriptor(dir / "absent.xml", d));
    EXPECT_EQ(d.mouse_img, "alpha.png");
    EXPECT_EQ(d.buttons.size(), 2u);
}

TEST_F(DescriptorTest, AbsentLightElementsLeaveTheirFlagsAndButtonsAreReplaced) {
    Descriptor d;
    ASSERT_TRUE(LoadDescriptor(file, d));
    WriteFileBytes(file, R"(<mouse><mouse_key><key key_value="3"/></mouse_key>
        <mouse_info><light_info><light_2 enable="1"/></light_info></mouse_info></mouse>)");
    ASSERT_TRUE(LoadDescriptor(file, d));
    // Only light_2 is given and it turns on; the other five keep the first load's values, while
    // the one key replaces both button lists rather than adding to them.
    const std::array<bool, 6> effects = {true, true, true, true, false, true};
    EXPECT_EQ(d.light_effects, effects);
    ASSERT_EQ(d.buttons.size(), 1u);
    EXPECT_EQ(d.buttons[0].key_value, 3);
    EXPECT_EQ(d.factory_keys.size(), 1u);
}

TEST_F(DescriptorTest, ElementsOutOfOrderAreNotFound) {
    // custom stands before menu, so the search for custom, which goes on
    // after menu, passes it over.
    WriteFileBytes(file, R"(<mouse><custom show_lod="1"/><menu light="1"/><firmware url="F"/></mouse>)");
    Descriptor d;
    ASSERT_TRUE(LoadDescriptor(file, d));
    // menu is found first and firmware, which stands after it, is still found.
    EXPECT_TRUE(d.light_page);
    EXPECT_FALSE(d.show_lod);
    EXPECT_EQ(d.firmware_url, "F");
}

TEST_F(DescriptorTest, DpiDefaultsWriteStagesColoursReportRateAndPower) {
    // The full form (false) returns the report-rate default 4 and writes it together with the DPI
    // stages and power values.
    const std::optional<int> rate = ReadDpiDefaults(file, store, profile, false);
    ASSERT_TRUE(rate.has_value());
    EXPECT_EQ(*rate, 4);
    // dpi_index takes default_dpi, and stage colours convert as ColourTextToInt does: "#0000FF"
    // becomes 255*65536 = 16711680.
    EXPECT_EQ(Setting("dpi_index"), "2");
    EXPECT_EQ(Setting("dpi_count"), "4");
    EXPECT_EQ(Setting("dpi_flag"), "4");
    EXPECT_EQ(Setting("dpi_group0_value"), "400");
    EXPECT_EQ(Setting("dpi_group0_rgb"), "255");
    EXPECT_EQ(Setting("dpi_group1_rgb"), "65280");
    EXPECT_EQ(Setting("dpi_group2_rgb"), "16711680");
    EXPECT_EQ(Setting("dpi_group3_value"), "3200");
    EXPECT_EQ(Setting("report_rate"), "4");
    EXPECT_EQ(Setting("report_rate_wireless"), "1") << "only the report-rate reader writes the wireless rate";
    EXPECT_EQ(Setting("sleep_light"), "5");
    EXPECT_EQ(Setting("move_wakeup"), "0");
    EXPECT_EQ(Setting("move_closelight"), "1");
}

TEST_F(DescriptorTest, StagesMissingFromTheDescriptorKeepTheirStoredValues) {
    ReadDpiDefaults(file, store, profile, false);
    // The descriptor lists four stages, so the fifth and sixth keep the store's own values.
    EXPECT_EQ(Setting("dpi_group4_value"), "6400") << "the store's own default for stage 5";
    EXPECT_EQ(Setting("dpi_group5_value"), "26000");
    EXPECT_EQ(Setting("dpi_group4_rgb"), "16711935");
}

TEST_F(DescriptorTest, TheDpiOnlyFormLeavesReportRateAndPowerAlone) {
    // The DPI-only form (true) returns nothing and leaves report_rate and sleep_light at the
    // store's 2 and 1.
    const std::optional<int> rate = ReadDpiDefaults(file, store, profile, true);
    EXPECT_FALSE(rate.has_value());
    EXPECT_EQ(Setting("dpi_group0_value"), "400");
    EXPECT_EQ(Setting("report_rate"), "2");
    EXPECT_EQ(Setting("sleep_light"), "1");
}

TEST_F(DescriptorTest, AReportRateBeforeDpiInfoIsFoundOnlyByTheReportRateReader) {
    WriteFileBytes(file, R"(<mouse><mouse_info><report_rate default_value="8"/>
        <dpi_info default_dpi="0" dpi_count="1"><dpi_1 value="500" color="#FFFFFF"/></dpi_info>
        </mouse_info></mouse>)");
    // report_rate stands before dpi_info, so ReadDpiDefaults, searching on after dpi_info, misses
    // it and returns nothing, yet the stage it did find is still written.
    EXPECT_FALSE(ReadDpiDefaults(file, store, profile, false).has_value());
    EXPECT_EQ(Setting("report_rate"), "2");
    EXPECT_EQ(Setting("dpi_group0_value"), "500");

    // ReadReportRateDefault finds the earlier element and writes the rate to both report_rate and
    // report_rate_wireless.
    const std::optional<int> rate = ReadReportRateDefault(file, store, profile);
    ASSERT_TRUE(rate.has_value());
    EXPECT_EQ(*rate, 8);
    EXPECT_EQ(Setting("report_rate"), "8");
    EXPECT_EQ(Setting("report_rate_wireless"), "8");
}

TEST_F(DescriptorTest, ReadersWriteNothingForAMissingFileOrElement) {
    EXPECT_FALSE(ReadDpiDefaults(dir / "absent.xml", store, profile, false).has_value());
    EXPECT_FALSE(ReadReportRateDefault(dir / "absent.xml", store, profile).has_value());
    WriteFileBytes(file, "<mouse><mouse_info/></mouse>");
    // An empty mouse_info has no report_rate, so nothing is returned; the checks below show no
    // reader wrote.
    EXPECT_FALSE(ReadReportRateDefault(file, store, profile).has_value());
    EXPECT_EQ(Setting("dpi_count"), "6");
    EXPECT_EQ(Setting("report_rate"), "2");
}

TEST(DescriptorPath, IsTheDeviceFolderOfTheProgramDirectory) {
    // The descriptor for a model lives at <program dir>/device/<model>.xml.
    EXPECT_EQ(DescriptorPath("/opt/v", "alpha"), std::filesystem::path("/opt/v/device/alpha.xml"));
}

}  // namespace
}  // namespace vantrel
