/*
 * Checks how one profile is exported to XML and imported back. A file carries the layer 0 key
 * assignments, the lighting effects when the model has lighting, and the DPI and mouse settings.
 * The fixture builds two profiles, the first with two effects, and the helpers read keys, lights
 * and settings back as text rows, so an import can be compared with a snapshot. Import replaces
 * the profile's assignments, updates only lighting rows that already exist, writes the settings
 * found, and renames the profile after the file. ProfileFileRefusalTest checks that a refused file
 * leaves all of this as it was.
 */
#include "keys/profile_file.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "store/store_fixture.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using test::QueryRows;
using test::QueryValue;
using test::ReadFileBytes;
using test::Rows;
using test::WriteFileBytes;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// Passed as the lighting argument so that call sites read as words. kNoLighting makes export leave
// Lightitems out and import ignore it.
constexpr bool kLighting = true;
constexpr bool kNoLighting = false;

// Two profiles (ids 1 and 2); the first has two lighting effects.
class ProfileFileTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        OpenModel();
        // One commit for the whole set-up instead of one per settings row.
        SQLiteAutoTransaction transaction(&store_);
        ProfileRecord record;
        record.name = "Profile 1";
        // Every test relies on these two ids.
        ASSERT_EQ(store_.AddProfile(record), 1);
        record.name = "Profile 2";
        ASSERT_EQ(store_.AddProfile(record), 2);
        AddLightRow(1, 1, 10);
        AddLightRow(1, 3, 30);
        // Makes mode 3 the active effect, which the status column returned by Lights reflects.
        store_.SetActiveLightMode(1, 3);
        ASSERT_TRUE(transaction.Commit());
    }

    // Every field is derived from base, so values are unique and easy to trace. With base 10,
    // brightness is 11, reserved is 19 and the colours run from 10000 to 10006.
    void AddLightRow(int profile, int mode, int base) {
        LightRecord light;
        light.profile = profile;
        light.name = "effect " + std::to_string(mode);
        light.mode = mode;
        light.brightness = base + 1;
        light.speed = base + 2;
        light.direction = base + 3;
        light.colorful = base + 4;
        light.colorindex = base + 5;
        for (int i = 0; i < 7; ++i) light.color_value[i] = base * 1000 + i;
        light.config_func = base + 8;
        light.reserved = base + 9;
        ASSERT_GT(store_.AddLight(light), 0);
    }

    void Assign(int profile, int layer, int key_code, int type, int value, int value2, int value3,
                const std::string& desc) {
        KeyAssignment key;
        key.profile = profile;
        key.fn_layer = layer;
        key.key_code = key_code;
        // Layout fields are set to nonzero values so the round trip can show that the file does
        // not carry them.
        key.layout_value = 7;
        key.layout_desc = "layout";
        key.macro_type = type;
        key.macro_value = value;
        key.macro_value2 = value2;
        key.macro_value3 = value3;
        key.macro_desc = desc;
        ASSERT_GT(store_.SetKeyAssignment(key), 0);
    }

    std::filesystem::path File(const std::string& name) const { return dir_.path() / name; }

    // `body` after the declaration, in a file called `name`.
    std::filesystem::path WriteProfileFile(const std::string& body,
                                           const std::string& name = "in.xml") {
        const std::filesystem::path path = File(name);
        WriteFileBytes(path, kDeclaration + body);
        return path;
    }

    std::string Setting(int profile, const std::string& key) {
        std::string value;
        // A failed lookup returns the marker "<no row>", so a missing row can be told apart from
        // an empty value.
        return store_.GetSetting(profile, key, value) ? value : "<no row>";
    }
    std::string Name(int profile) {
        std::string name;
        store_.GetProfileName(profile, name);
        return name;
    }
    // fn_layer, key_code, layout_value, layout_desc, macro_type, values, desc.
    Rows Keys(int profile) {
        // Takes rows of every fn_layer, so assignments left on other layers would show up.
        return QueryRows(store_,
                         "SELECT fn_layer, key_code, layout_value, layout_desc, macro_type, "
                         "macro_value, macro_value2, macro_value3, macro_desc FROM t_key_macro_data "
                         "WHERE profile = " + std::to_string(profile) + " ORDER BY key_id");
    }
    // Every column but the id.
    Rows Lights(int profile) {
        // status is included, so which effect is active is part of every comparison.
        return QueryRows(store_,
                         "SELECT profile, name, mode, brightness, speed, direction, colorful, "
                         "colorindex, color_value1, color_value2, color_value3, color_value4, "
                         "color_value5, color_value6, color_value7, config_func, reserved, status "
                         "FROM t_light_data WHERE profile = " + std::to_string(profile) +
                             " ORDER BY light_id");
    }
    Rows Settings(int profile) {
        return QueryRows(store_, "SELECT key, value FROM t_configdata WHERE profile = " +
                                     std::to_string(profile) + " ORDER BY config_id");
    }
};

// ---- export ----------------------------------------------------------------

TEST_F(ProfileFileTest, ExportWritesTheProfileLayoutByteForByte) {
    // Profile 2 gets its own effect (mode 4, base 2) and two assignments. The layer 1 assignment
    // must stay out of the file.
    AddLightRow(2, 4, 2);
    store_.SetActiveLightMode(2, 4);
    Assign(2, 0, 3, 2, 1, 4, 0, "Ctrl + \"C\"");
    Assign(2, 1, 5, 2, 9, 9, 9, "other layer, not written");
    // Settings groups count from 0 and DPI stages from 1, so this empty group 3 colour shows up as
    // color="" on DPI4.
    store_.SetSetting(2, "dpi_group3_rgb", "");
    const std::filesystem::path path = File("two.xml");

    // lightmode is written from the active mode 4, and the shown name is escaped.
    ASSERT_TRUE(ExportProfile(store_, 2, "Shown <2>", kLighting, path));

    // Key items carry no layout fields, and light items carry neither config_func nor reserved.
    // The Mouse_DPI and Mouse values are what profile 2 holds apart from dpi_group3_rgb.
    EXPECT_EQ(ReadFileBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<profile>\r\n"
              "  <profileinfo name=\"Shown &lt;2&gt;\">\r\n"
              "    <keyitems>\r\n"
              "      <item key_code=\"3\" macro_type=\"2\" macro_value=\"1\" macro_value2=\"4\" "
              "macro_value3=\"0\" macro_desc=\"Ctrl + &quot;C&quot;\"/>\r\n"
              "    </keyitems>\r\n"
              "    <Lightitems lightmode=\"4\">\r\n"
              "      <item light_mode=\"4\" brightness=\"3\" speed=\"4\" direction=\"5\" "
              "colorful=\"6\" colorindex=\"7\" color_value1=\"2000\" color_value2=\"2001\" "
              "color_value3=\"2002\" color_value4=\"2003\" color_value5=\"2004\" "
              "color_value6=\"2005\" color_value7=\"2006\"/>\r\n"
              "    </Lightitems>\r\n"
              "    <Mouse_DPI dpi_flag=\"6\" dpi_index=\"1\" dpi_count=\"6\">\r\n"
              "      <DPI1 value=\"800\" color=\"255\"/>\r\n"
              "      <DPI2 value=\"1600\" color=\"16711680\"/>\r\n"
              "      <DPI3 value=\"2400\" color=\"65280\"/>\r\n"
              "      <DPI4 value=\"3200\" color=\"\"/>\r\n"
              "      <DPI5 value=\"6400\" color=\"16711935\"/>\r\n"
              "      <DPI6 value=\"26000\" color=\"16776960\"/>\r\n"
              "    </Mouse_DPI>\r\n"
              "    <Mouse>\r\n"
              "      <button_respondtime value=\"8\"/>\r\n"
              "      <report_rate value=\"2\"/>\r\n"
              "      <sensor_flag value=\"53\"/>\r\n"
              "      <liftoff_height value=\"1\"/>\r\n"
              "      <scroll_flag value=\"1\"/>\r\n"
              "      <e-sports_flag value=\"0\"/>\r\n"
              "      <sleep_light value=\"1\"/>\r\n"
              "      <move_wakeup value=\"1\"/>\r\n"
              "      <move_closelight value=\"1\"/>\r\n"
              "    </Mouse>\r\n"
              "  </profileinfo>\r\n"
              "</profile>\r\n");
}

TEST_F(ProfileFileTest, ExportForAModelWithoutLightingWritesNoLightitems) {
    const std::filesystem::path path = File("one.xml");
    ASSERT_TRUE(ExportProfile(store_, 1, "Profile 1", kNoLighting, path));

    // Without lighting, Lightitems is missing altogether, and an empty keyitems self-closes just
    // before Mouse_DPI.
    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.find("Lightitems"), std::string::npos);
    EXPECT_NE(text.find("    <keyitems/>\r\n    <Mouse_DPI "), std::string::npos);
}

TEST_F(ProfileFileTest, ASettingWithoutARowIsWrittenAsAnEmptyValue) {
    // With its row deleted, report_rate cannot be found, yet export still writes the element with
    // an empty value.
    ASSERT_EQ(store_.Exec("DELETE FROM t_configdata WHERE profile = 1 AND key = 'report_rate'"),
              SQLITE_OK);
    const std::filesystem::path path = File("one.xml");
    ASSERT_TRUE(ExportProfile(store_, 1, "Profile 1", kNoLighting, path));
    EXPECT_NE(ReadFileBytes(path).find("<report_rate value=\"\"/>"), std::string::npos);
}

TEST_F(ProfileFileTest, ExportOfAnUnknownProfileFailsAndWritesNoFile) {
    const std::filesystem::path path = File("ghost.xml");
    // Profile 9 does not exist, and no file is created for it.
    EXPECT_FALSE(ExportProfile(store_, 9, "Ghost", kLighting, path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- round trip ------------------------------------------------------------

TEST_F(ProfileFileTest, ImportOfAnExportRestoresAssignmentsLightingAndSettings) {
    Assign(1, 0, 1, 2, 1, 4, 0, "Ctrl + C");
    Assign(1, 0, 2, 8, 3, 0, 0, "Macro & more");
    Assign(1, 0, 6, 3, 0, 7, 2, "media");
    // Settings are moved off the values the profile had, so the round trip cannot pass by leaving
    // those values in place.
    store_.SetSetting(1, "dpi_group2_value", "12345");
    store_.SetSetting(1, "dpi_group5_rgb", "42");
    store_.SetSetting(1, "e-sports_flag", "1");
    store_.SetSetting(1, "move_closelight", "0");
    // These snapshots, taken before export, are what the import has to restore.
    const Rows keys = Keys(1);
    const Rows lights = Lights(1);
    const Rows settings = Settings(1);
    const std::filesystem::path path = File("My Setup.xml");
    ASSERT_TRUE(ExportProfile(store_, 1, "Profile 1", kLighting, path));

    // Everything changes before the file is read back.
    Assign(1, 0, 9, 1, 1, 1, 1, "not in the file");
    // Both effects lose their brightness and last colour, so getting them back depends on the
    // file.
    for (const int mode : {1, 3}) {
        LightRecord light;
        ASSERT_TRUE(store_.GetLight(1, mode, light));
        light.brightness = 0;
        light.color_value[6] = 0;
        ASSERT_TRUE(store_.UpdateLight(1, mode, light));
    }
    store_.SetActiveLightMode(1, 1);
    // Every setting becomes "changed", including the ones the file does not carry.
    for (const auto& row : settings) store_.SetSetting(1, row[0], "changed");

    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    // The profile takes the file's name without .xml, not the name attribute "Profile 1".
    EXPECT_EQ(Name(1), "My Setup");
    // Columns 2 and 3 of each expected row are layout_value and layout_desc.
    Rows expected_keys = keys;
    for (auto& row : expected_keys) {
        row[2] = "0";  // layout_value and layout_desc do not travel
        row[3] = "";
    }
    // Button 9's row is gone because import deletes the profile's assignments before adding the
    // file's.
    EXPECT_EQ(Keys(1), expected_keys);
    EXPECT_EQ(Lights(1), lights);
    // The 24 settings the file carries: 3 DPI attributes, 6 stage values, 6 stage colours and 9
    // mouse values. Any other setting keeps "changed".
    const std::vector<std::string> carried = {
        "dpi_flag", "dpi_index", "dpi_count", "dpi_group0_value", "dpi_group1_value",
        "dpi_group2_value", "dpi_group3_value", "dpi_group4_value", "dpi_group5_value",
        "dpi_group0_rgb", "dpi_group1_rgb", "dpi_group2_rgb", "dpi_group3_rgb", "dpi_group4_rgb",
        "dpi_group5_rgb", "button_respondtime", "report_rate", "sensor_flag", "liftoff_height",
        "scroll_flag", "e-sports_flag", "sleep_light", "move_wakeup", "move_closelight"};
    Rows expected_settings = settings;
    for (auto& row : expected_settings) {
        if (std::find(carried.begin(), carried.end(), row[0]) == carried.end()) {
            row[1] = "changed";
        }
    }
    EXPECT_EQ(Settings(1), expected_settings);
}

TEST_F(ProfileFileTest, ImportChangesOnlyTheCurrentProfile) {
    Assign(2, 0, 4, 2, 1, 1, 0, "two");
    const Rows keys2 = Keys(2);
    const Rows settings2 = Settings(2);
    const std::filesystem::path path = File("one.xml");
    ASSERT_TRUE(ExportProfile(store_, 1, "Profile 1", kLighting, path));

    // Only profile 1 is the target, so profile 2's name, keys and settings must stay as they were.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Name(2), "Profile 2");
    EXPECT_EQ(Keys(2), keys2);
    EXPECT_EQ(Settings(2), settings2);
}

TEST_F(ProfileFileTest, ImportDeletesTheAssignmentsOfEveryLayer) {
    Assign(1, 1, 4, 2, 1, 1, 0, "fn layer");
    const std::filesystem::path path =
        WriteProfileFile("<profile><profileinfo><keyitems><item key_code=\"2\" macro_type=\"2\" "
                         "macro_value=\"5\"/></keyitems></profileinfo></profile>");

    // The layer 1 row goes, although the file only speaks of layer 0. The file's item lands on
    // layer 0, its missing numbers stored as 0 and its desc as empty.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Keys(1), (Rows{{"0", "2", "0", "", "2", "5", "0", "0", ""}}));
}

// ---- the profile's name ----------------------------------------------------

TEST_F(ProfileFileTest, TheProfileIsNamedAfterTheFileNotAfterItsNameAttribute) {
    const std::filesystem::path path =
        WriteProfileFile("<profile><profileinfo name=\"inside\"/></profile>", "abc.xml");
    // abc.xml names the profile "abc", and the name attribute "inside" is ignored.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));
    EXPECT_EQ(Name(1), "abc");
}

TEST_F(ProfileFileTest, AFileNameOfFourCharactersOrFewerGivesAnEmptyName) {
    const std::filesystem::path path =
        WriteProfileFile("<profile><profileinfo name=\"inside\"/></profile>", "a.xm");
    // a.xm has exactly four characters, which are all dropped. The extension itself is not
    // checked.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));
    EXPECT_EQ(Name(1), "");
}

TEST_F(ProfileFileTest, TheNameDropsTheLastFourUtf16UnitsOfTheFileName) {
    EXPECT_EQ(ProfileNameFromFile("/some/folder/abc.xml"), "abc");
    // Four UTF-16 units are cut whatever the extension is, so x.json loses "json" and keeps the
    // dot.
    EXPECT_EQ(ProfileNameFromFile("x.json"), "x.");
    EXPECT_EQ(ProfileNameFromFile("abcd"), "");
    EXPECT_EQ(ProfileNameFromFile("abcde"), "a");
    // Multi-byte UTF-8 characters are counted in UTF-16 units rather than bytes, so only ".xml" is
    // cut.
    EXPECT_EQ(ProfileNameFromFile("\xE9\x85\x8D\xE7\xBD\xAE.xml"), "\xE9\x85\x8D\xE7\xBD\xAE");
    // U+1F600 takes two units; a cut through it drops it whole.
    EXPECT_EQ(ProfileNameFromFile("a\xF0\x9F\x98\x80.xml"), "a\xF0\x9F\x98\x80");
    // a, two units and xyz make six units; cutting four leaves a plus half of the pair, which is
    // dropped, leaving "a".
    EXPECT_EQ(ProfileNameFromFile("a\xF0\x9F\x98\x80xyz"), "a");
    // Two units plus xy make four, all of which are cut.
    EXPECT_EQ(ProfileNameFromFile("\xF0\x9F\x98\x80xy"), "");
}

// ---- sections --------------------------------------------------------------

TEST_F(ProfileFileTest, AnImportWithoutKeyitemsLeavesNoAssignmentRows) {
    Assign(1, 0, 1, 2, 1, 4, 0, "Ctrl + C");
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Mouse><report_rate value=\"4\"/></Mouse></profileinfo></profile>");

    // Even without keyitems, the profile's assignments are deleted, while the Mouse setting is
    // still written.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_TRUE(Keys(1).empty());
    EXPECT_EQ(Setting(1, "report_rate"), "4");
}

TEST_F(ProfileFileTest, AnItemWithBothValuesZeroStoresNothingForItsButton) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><keyitems>"
        "<item key_code=\"1\" macro_type=\"2\" macro_value=\"0\" macro_value2=\"0\" "
        "macro_value3=\"5\" macro_desc=\"zero\"/>"
        "<item key_code=\"2\" macro_type=\"2\" macro_value=\"0\" macro_value2=\"3\" "
        "macro_desc=\"second value\"/>"
        "<item key_code=\"3\" macro_type=\"x\" macro_value=\"junk\" macro_value2=\"\"/>"
        "</keyitems></profileinfo></profile>");

    // Key 1 has macro_value and macro_value2 both at 0, so it is dropped despite macro_value3
    // being 5. Key 2 stays because macro_value2 is 3. Key 3's "x", "junk" and "" all read as 0, so
    // it is dropped too.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Keys(1), (Rows{{"0", "2", "0", "", "2", "0", "3", "0", "second value"}}));
}

TEST_F(ProfileFileTest, AModelWithoutLightingIgnoresLightitemsInTheFile) {
    const Rows lights = Lights(1);
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Lightitems lightmode=\"1\"><item light_mode=\"3\" brightness=\"99\"/>"
        "</Lightitems></profileinfo></profile>");

    // Without lighting, the file's brightness 99 for mode 3 never reaches the store.
    ASSERT_TRUE(ImportProfile(store_, 1, kNoLighting, path));

    EXPECT_EQ(Lights(1), lights);
}

TEST_F(ProfileFileTest, LightingUpdatesOnlyExistingRowsAndKeepsTheirOwnFields) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Lightitems lightmode=\"1\">"
        "<item light_mode=\"3\" brightness=\"91\" speed=\"92\" direction=\"93\" colorful=\"94\" "
        "colorindex=\"95\" color_value1=\"1\" color_value2=\"2\" color_value3=\"3\" "
        "color_value4=\"4\" color_value5=\"5\" color_value6=\"6\" color_value7=\"7x\" "
        "config_func=\"77\" reserved=\"78\"/>"
        "<item light_mode=\"5\" brightness=\"50\"/>"
        "</Lightitems></profileinfo></profile>");

    // Mode 3 takes every effect value from the file, with "7x" read as 7, but keeps config_func 38
    // and reserved 39 from base 30. Mode 5 has no row, and none is added. lightmode 1 moves status
    // to mode 1.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Lights(1), (Rows{{"1", "effect 1", "1", "11", "12", "13", "14", "15", "10000",
                                "10001", "10002", "10003", "10004", "10005", "10006", "18", "19",
                                "1"},
                               {"1", "effect 3", "3", "91", "92", "93", "94", "95", "1", "2", "3",
                                "4", "5", "6", "7", "38", "39", "0"}}));
    EXPECT_EQ(store_.CountLights(1), 2);
}

TEST_F(ProfileFileTest, AnItemWithoutAttributesSetsItsRowsEffectValuesToZero) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Lightitems><item light_mode=\"1\"/></Lightitems></profileinfo>"
        "</profile>");

    // Every missing effect attribute reads as 0, while config_func 18 and reserved 19 keep their
    // values.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    // lightmode missing reads as 0: no effect is in force.
    EXPECT_EQ(Lights(1)[0], (std::vector<std::string>{"1", "effect 1", "1", "0", "0", "0", "0",
                                                      "0", "0", "0", "0", "0", "0", "0", "0", "18",
                                                      "19", "0"}));
    EXPECT_EQ(store_.GetActiveLightMode(1), 0);
}

TEST_F(ProfileFileTest, AMissingDpiStageLeavesItsSettingsUnchanged) {
    store_.SetSetting(1, "dpi_group2_value", "2222");
    store_.SetSetting(1, "dpi_group2_rgb", "333");
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Mouse_DPI dpi_flag=\"4\" dpi_index=\"2\" dpi_count=\"5\">"
        "<DPI1 value=\"100\" color=\"1\"/><DPI2 value=\"200\" color=\"2\"/>"
        "<DPI4 value=\"400\" color=\"4\"/></Mouse_DPI></profileinfo></profile>");

    // DPI1, DPI2 and DPI4 go to groups 0, 1 and 3. DPI3 is absent, so group 2 keeps 2222 and 333.
    // There is no DPI5, so group 4 keeps 6400.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Setting(1, "dpi_flag"), "4");
    EXPECT_EQ(Setting(1, "dpi_index"), "2");
    EXPECT_EQ(Setting(1, "dpi_count"), "5");
    EXPECT_EQ(Setting(1, "dpi_group0_value"), "100");
    EXPECT_EQ(Setting(1, "dpi_group1_rgb"), "2");
    EXPECT_EQ(Setting(1, "dpi_group2_value"), "2222");
    EXPECT_EQ(Setting(1, "dpi_group2_rgb"), "333");
    EXPECT_EQ(Setting(1, "dpi_group3_value"), "400");
    EXPECT_EQ(Setting(1, "dpi_group3_rgb"), "4");
    EXPECT_EQ(Setting(1, "dpi_group4_value"), "6400");
}

TEST_F(ProfileFileTest, DpiStagesOutOfOrderAreReadOnlyForward) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Mouse_DPI>"
        "<DPI2 value=\"200\" color=\"2\"/><DPI1 value=\"100\" color=\"1\"/>"
        "<DPI3 value=\"300\" color=\"3\"/></Mouse_DPI></profileinfo></profile>");

    // Each stage is looked for after the element where the previous one was found. DPI1 stands
    // second, so DPI2 before it is missed and keeps 1600, while DPI3 after it is read.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Setting(1, "dpi_group0_value"), "100");
    EXPECT_EQ(Setting(1, "dpi_group1_value"), "1600");
    EXPECT_EQ(Setting(1, "dpi_group2_value"), "300");
}

// An empty stage count would leave the mouse on one stage at the next write.
TEST_F(ProfileFileTest, MissingDpiAttributesKeepTheProfilesOwnValues) {
    ASSERT_TRUE(store_.SetSetting(1, "dpi_count", "4"));
    const std::filesystem::path path =
        WriteProfileFile("<profile><profileinfo><Mouse_DPI dpi_index=\"3\"/></profileinfo></profile>");

    // Only dpi_index is in the file, so dpi_flag keeps 6, dpi_count keeps 4 and the stage values
    // keep theirs.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Setting(1, "dpi_flag"), "6");
    EXPECT_EQ(Setting(1, "dpi_index"), "3");
    EXPECT_EQ(Setting(1, "dpi_count"), "4");
    EXPECT_EQ(Setting(1, "dpi_group0_value"), "800");
}

TEST_F(ProfileFileTest, DpiAttributesThatAreNoNumbersKeepTheProfilesOwnValues) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Mouse_DPI dpi_flag=\"\" dpi_index=\"two\" dpi_count=\" 5 \"/>"
        "</profileinfo></profile>");

    // The empty flag and "two" fail as numbers, so the profile keeps 6 and 1. " 5 " passes and is
    // stored exactly as written.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Setting(1, "dpi_flag"), "6");
    EXPECT_EQ(Setting(1, "dpi_index"), "1");
    EXPECT_EQ(Setting(1, "dpi_count"), " 5 ") << "a number with blanks around it is still the file's";
}

TEST_F(ProfileFileTest, ASectionBeforeOneAlreadyFoundIsNotRead) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo>"
        "<Mouse><report_rate value=\"8\"/></Mouse>"
        "<Mouse_DPI dpi_index=\"4\"/>"
        "</profileinfo></profile>");

    // Sections are looked for in the export's order, each after the last one found. Mouse_DPI
    // stands after Mouse, so Mouse is missed and report_rate keeps 2.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Setting(1, "dpi_index"), "4");
    EXPECT_EQ(Setting(1, "report_rate"), "2");
}

TEST_F(ProfileFileTest, KeyitemsAfterTheOtherSectionsStillLeavesThemReadable) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo>"
        "<Mouse_DPI dpi_index=\"4\"/>"
        "<keyitems><item key_code=\"1\" macro_value=\"1\"/></keyitems>"
        "<Mouse><report_rate value=\"8\"/></Mouse>"
        "</profileinfo></profile>");

    // keyitems is found after Mouse_DPI, so the search for Mouse_DPI starts past it and dpi_index
    // keeps 1. Mouse stands after keyitems and is read.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Keys(1).size(), 1u);
    EXPECT_EQ(Setting(1, "dpi_index"), "1");
    EXPECT_EQ(Setting(1, "report_rate"), "8");
}

TEST_F(ProfileFileTest, LightitemsMovesTheSearchOnlyForAModelWithLighting) {
    const std::string body =
        "<profile><profileinfo>"
        "<Mouse_DPI dpi_index=\"4\"/>"
        "<Lightitems lightmode=\"1\"/>"
        "<Mouse><report_rate value=\"8\"/></Mouse>"
        "</profileinfo></profile>";

    // With lighting, Lightitems is found after Mouse_DPI, so Mouse_DPI is missed and dpi_index
    // stays 1.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, WriteProfileFile(body)));
    EXPECT_EQ(Setting(1, "dpi_index"), "1");
    EXPECT_EQ(Setting(1, "report_rate"), "8");
    EXPECT_EQ(store_.GetActiveLightMode(1), 1);

    // Without lighting, Lightitems is not looked for, so Mouse_DPI is read and gives 4. Mouse is
    // read in both cases.
    ASSERT_TRUE(ImportProfile(store_, 2, kNoLighting, WriteProfileFile(body)));
    EXPECT_EQ(Setting(2, "dpi_index"), "4");
    EXPECT_EQ(Setting(2, "report_rate"), "8");
}

TEST_F(ProfileFileTest, MouseSettingsAreReadForwardAndStoredWithoutValidation) {
    ASSERT_EQ(store_.Exec("DELETE FROM t_configdata WHERE profile = 1 AND key = 'sleep_light'"),
              SQLITE_OK);
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Mouse>"
        "<report_rate value=\"8\"/>"
        "<button_respondtime value=\"3\"/>"
        "<sensor_flag/>"
        "<sleep_light value=\"0\"/>"
        "<move_wakeup value=\"on &amp; off\"/>"
        "<move_closelight value=\"-12\"/>"
        "<unknown_setting value=\"1\"/>"
        "</Mouse></profileinfo></profile>");

    // Mouse children are looked for in the export's order, each after the previous one found.
    // button_respondtime stands second, so report_rate before it is missed and keeps 2.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    EXPECT_EQ(Setting(1, "button_respondtime"), "3");
    EXPECT_EQ(Setting(1, "report_rate"), "2");
    // sensor_flag has no value attribute and is stored as empty.
    EXPECT_EQ(Setting(1, "sensor_flag"), "");
    // Only existing rows are updated, so the deleted sleep_light is not added back.
    EXPECT_EQ(Setting(1, "sleep_light"), "<no row>");
    // The entity is decoded, and values are stored without any check, as is -12.
    EXPECT_EQ(Setting(1, "move_wakeup"), "on & off");
    EXPECT_EQ(Setting(1, "move_closelight"), "-12");
    EXPECT_EQ(Setting(1, "unknown_setting"), "<no row>");
}

// ---- files that are not taken ----------------------------------------------

class ProfileFileRefusalTest : public ProfileFileTest {
protected:
    void SetUp() override {
        ProfileFileTest::SetUp();
        // The extra assignment makes ExpectUnchanged cover keys as well as lights and settings.
        Assign(1, 0, 1, 2, 1, 4, 0, "kept");
        keys_ = Keys(1);
        lights_ = Lights(1);
        settings_ = Settings(1);
    }
    void ExpectUnchanged() {
        EXPECT_EQ(Name(1), "Profile 1");
        EXPECT_EQ(Keys(1), keys_);
        EXPECT_EQ(Lights(1), lights_);
        EXPECT_EQ(Settings(1), settings_);
    }
    Rows keys_, lights_, settings_;
};

TEST_F(ProfileFileRefusalTest, AFileThatDoesNotParseChangesNothing) {
    // The closing profile tag is missing, so the file does not parse.
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Mouse><report_rate value=\"8\"/></Mouse></profileinfo>");
    EXPECT_FALSE(ImportProfile(store_, 1, kLighting, path));
    ExpectUnchanged();
}

TEST_F(ProfileFileRefusalTest, AFileWithAnotherRootChangesNothing) {
    // A macro root is refused even though profileinfo sits inside it.
    const std::filesystem::path path =
        WriteProfileFile("<macro><profileinfo><Mouse><report_rate value=\"8\"/></Mouse>"
                         "</profileinfo></macro>");
    EXPECT_FALSE(ImportProfile(store_, 1, kLighting, path));
    ExpectUnchanged();
}

TEST_F(ProfileFileRefusalTest, AProfileWithoutProfileinfoChangesNothing) {
    // The root is right but profileinfo is missing, which is enough to refuse the file.
    const std::filesystem::path path =
        WriteProfileFile("<profile><Mouse><report_rate value=\"8\"/></Mouse></profile>");
    EXPECT_FALSE(ImportProfile(store_, 1, kLighting, path));
    ExpectUnchanged();
}

TEST_F(ProfileFileRefusalTest, AMissingFileChangesNothing) {
    EXPECT_FALSE(ImportProfile(store_, 1, kLighting, File("absent.xml")));
    ExpectUnchanged();
}

TEST_F(ProfileFileRefusalTest, DeeplyNestedFilesAreRefusedWithoutAChange) {
    std::string body = "<profile><profileinfo><keyitems>";
    for (int i = 0; i < 10000; ++i) body += "<item key_code=\"1\" macro_value=\"1\">";
    for (int i = 0; i < 10000; ++i) body += "</item>";
    body += "</keyitems></profileinfo></profile>";
    // Ten thousand nested items get the file refused before any assignment is deleted.
    EXPECT_FALSE(ImportProfile(store_, 1, kLighting, WriteProfileFile(body)));
    ExpectUnchanged();
}

TEST_F(ProfileFileRefusalTest, AnImportWhoseCommitFailsChangesNothing) {
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><Mouse><report_rate value=\"8\"/></Mouse></profileinfo></profile>");
    // A reader in another connection keeps the commit from getting its lock.
    SQLiteDB reader;
    // A second connection holds a read lock from BEGIN until END, and the zero busy timeout makes
    // the store's commit fail at once.
    ASSERT_TRUE(reader.Open(DatabaseFile().string().c_str(), "", SQLITE_OPEN_READWRITE));
    ASSERT_EQ(reader.Exec("BEGIN; SELECT count(*) FROM t_configdata;"), SQLITE_OK);
    store_.SetBusyTimeout(0);

    EXPECT_FALSE(ImportProfile(store_, 1, kLighting, path));

    // The reader has to end before checking. The unchanged snapshot shows that the deleted
    // assignments and the written setting were rolled back.
    ASSERT_EQ(reader.Exec("END"), SQLITE_OK);
    ExpectUnchanged();
}

// ---- files from strangers --------------------------------------------------

TEST_F(ProfileFileTest, HugeValuesAreStoredAsTextOrSaturate) {
    const std::string text(1 << 20, 'v');
    const std::string digits(1 << 20, '9');
    const std::filesystem::path path = WriteProfileFile(
        "<profile><profileinfo><keyitems><item key_code=\"" + digits + "\" macro_value=\"-" +
        digits + "\" macro_desc=\"" + text + "\"/></keyitems><Mouse><report_rate value=\"" + text +
        "\"/></Mouse></profileinfo></profile>");

    // key_code, a million nines, clamps to INT_MAX, which is where the row is looked up. The
    // negative macro_value clamps to INT_MIN, and the 1 MiB text is stored whole in both places.
    ASSERT_TRUE(ImportProfile(store_, 1, kLighting, path));

    KeyAssignment key;
    ASSERT_TRUE(store_.GetKeyAssignment(1, 0, INT_MAX, key));
    EXPECT_EQ(key.macro_value, INT_MIN);
    EXPECT_EQ(key.macro_desc, text);
    EXPECT_EQ(Setting(1, "report_rate"), text);
}

}  // namespace
}  // namespace vantrel
