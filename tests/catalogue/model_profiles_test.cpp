/*
 * Tests of OpenModelProfiles, which opens the model's own database file <model>_data.db under the
 * data folder's db subfolder, fills a new one with four profiles named from the given base name
 * and set from the model's descriptor in the shipped data, and returns the active profile.
 * Reopening the same model keeps its profiles, names and edits; opening another model switches the
 * store to that model's file. A data folder that cannot be opened gives an active id of 0.
 */
#include "catalogue/model_profiles.h"

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

class ModelProfilesTest : public ::testing::Test {
protected:
    // The db subfolder exists before each test, as OpenModelProfiles needs to create the database
    // there.
    void SetUp() override { std::filesystem::create_directories(dir / "db"); }
    std::string Setting(int profile, const std::string& key) {
        std::string value;
        store.GetSetting(profile, key, value);
        return value;
    }
    test::TempDir dir;
    DataStore store;
};

TEST_F(ModelProfilesTest, ANewModelGetsFourNamedProfilesWithTheDescriptorDefaults) {
    // The base name "Profile" gives "Profile 1" to "Profile 4", and the first is active.
    const ActiveProfile active = OpenModelProfiles(store, dir.path(), test::SourceDataDir(), "v3lite", "Profile");
    EXPECT_EQ(active.id, 1);
    EXPECT_EQ(active.name, "Profile 1");
    EXPECT_TRUE(std::filesystem::exists(dir / "db" / "v3lite_data.db"));

    std::vector<ProfileRecord> profiles;
    ASSERT_EQ(store.ListProfiles(profiles), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(profiles[i].name, "Profile " + std::to_string(i + 1));
        // v3lite ships four stages starting at 400 DPI, unlike the store's own six.
        EXPECT_EQ(Setting(profiles[i].profile, "dpi_count"), "4");
        EXPECT_EQ(Setting(profiles[i].profile, "dpi_group0_value"), "400");
        // The store's own report_rate default is 2, so 1 shows the descriptor's value was written
        // to every profile.
        EXPECT_EQ(Setting(profiles[i].profile, "report_rate"), "1");
    }
}

TEST_F(ModelProfilesTest, ReopeningKeepsTheProfilesAndTheirEdits) {
    OpenModelProfiles(store, dir.path(), test::SourceDataDir(), "v7pw", "Profile");
    store.SetActiveProfile(3);
    store.SetSetting(3, "dpi_group0_value", "1234");
    // The new base name "Profil" is not applied: existing profiles keep their names, and the
    // stored active profile 3 is returned.
    const ActiveProfile again = OpenModelProfiles(store, dir.path(), test::SourceDataDir(), "v7pw", "Profil");
    EXPECT_EQ(again.id, 3);
    EXPECT_EQ(again.name, "Profile 3");
    EXPECT_EQ(Setting(3, "dpi_group0_value"), "1234");
}

TEST_F(ModelProfilesTest, SwitchingModelsSwitchesDatabaseFiles) {
    OpenModelProfiles(store, dir.path(), test::SourceDataDir(), "v7pw", "Profile");
    store.SetSetting(1, "dpi_group0_value", "777");
    OpenModelProfiles(store, dir.path(), test::SourceDataDir(), "v5ergo", "Profile");
    // v5ergo's profile 1 is a new row in another file, so the v7pw edit is not seen.
    EXPECT_NE(Setting(1, "dpi_group0_value"), "777");
    EXPECT_TRUE(std::filesystem::exists(dir / "db" / "v5ergo_data.db"));
}

TEST_F(ModelProfilesTest, AnUnopenableDatabaseGivesNoProfile) {
    // dir/missing has no db subfolder, so the database cannot be opened.
    const ActiveProfile active = OpenModelProfiles(store, dir / "missing", test::SourceDataDir(), "v7pw", "Profile");
    EXPECT_EQ(active.id, 0);
}

}  // namespace
}  // namespace vantrel
