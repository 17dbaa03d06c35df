/*
 * Checks the built-in mouse presets against the catalogue loaded from the source data directory,
 * and pins selected preset values. FindPreset looks a preset up by device type. ConfigFor turns a
 * preset and a link mode into an optional config, whose identity must match the catalogue's vid,
 * pid and the first four characters of dev_id. Catalogue mode_value 0 maps to wired and 1 to
 * receiver. Wired is offered by every preset, while receiver is offered only by a preset whose
 * receiver flag is set.
 */
#include "emu/presets.h"

#include <set>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "support/test_support.h"

namespace vantrel::emu {
namespace {

class PresetCatalogueTest : public ::testing::Test {
protected:
    // Both checks must pass; with an empty mode list the loops below would check nothing and pass.
    void SetUp() override {
        ASSERT_TRUE(catalogue.Load(test::SourceDataDir() / "config.xml", test::SourceDataDir() / "skins"));
        ASSERT_FALSE(catalogue.Modes().empty());
    }
    Catalogue catalogue;
};

TEST_F(PresetCatalogueTest, EveryCatalogueModeHasAPresetWithItsIdsAndIdentity) {
    for (const DeviceModelEntry& mode : catalogue.Modes()) {
        const MousePreset* preset = FindPreset(mode.device_type);
        ASSERT_NE(preset, nullptr) << "model " << mode.device_type;
        // Only 0 and 1 are accepted here, because the ternary below would quietly treat any other
        // value as wired.
        ASSERT_TRUE(mode.mode_value == 0 || mode.mode_value == 1) << "model " << mode.device_type;
        const auto config = ConfigFor(*preset, mode.mode_value == 1 ? LinkMode::kReceiver : LinkMode::kWired);
        ASSERT_TRUE(config) << "model " << mode.device_type << " mode " << mode.mode_value;
        EXPECT_EQ(config->identity.vid, mode.vid) << "model " << mode.device_type;
        EXPECT_EQ(config->identity.pid, mode.pid) << "model " << mode.device_type;
        EXPECT_EQ(config->identity.model_id, mode.dev_id.substr(0, 4)) << "model " << mode.device_type;
    }
}

TEST_F(PresetCatalogueTest, APresetOffersExactlyTheModesOfItsCatalogueModel) {
    for (const MousePreset& preset : Presets()) {
        std::set<int> catalogue_modes;
        for (const DeviceModelEntry& mode : catalogue.Modes()) {
            if (mode.device_type == preset.device_type) {
                catalogue_modes.insert(mode.mode_value);
            }
        }
        // Every preset offers mode 0. Comparing whole sets catches a catalogue mode the preset
        // lacks as well as a mode the preset offers without a catalogue entry.
        std::set<int> preset_modes = {0};
        if (preset.receiver) {
            preset_modes.insert(1);
        }
        EXPECT_EQ(preset_modes, catalogue_modes) << "model " << preset.device_type;
    }
}

// These exact values are fixed so that any change to the preset table for types 101, 102 and 103
// shows up here.
TEST(PresetTest, TheAskedFactsArePinned) {
    const MousePreset* v7 = FindPreset(101);
    ASSERT_NE(v7, nullptr);
    EXPECT_EQ(v7->sensor, 0x95);
    EXPECT_EQ(v7->rate_capability, 0x40);
    EXPECT_EQ(v7->firmware_major, 1);
    EXPECT_EQ(v7->firmware_minor, 5);
    EXPECT_EQ(v7->battery_a, 80);
    EXPECT_EQ(v7->battery_b, 1);
    const MousePreset* v5 = FindPreset(102);
    ASSERT_NE(v5, nullptr);
    EXPECT_EQ(v5->sensor, 0x11);
    EXPECT_EQ(v5->rate_capability, 0x10);
    const MousePreset* v3 = FindPreset(103);
    ASSERT_NE(v3, nullptr);
    EXPECT_EQ(v3->sensor, 0x05);
    EXPECT_EQ(v3->rate_capability, 0x00);
    EXPECT_EQ(v3->firmware_minor, 0);
}

TEST(PresetTest, AnUnknownTypeHasNoPreset) {
    EXPECT_EQ(FindPreset(0), nullptr);
    // Type 0 and type 104, which lies just past the pinned types, both give a null pointer rather
    // than a fallback preset.
    EXPECT_EQ(FindPreset(104), nullptr);
}

TEST(PresetTest, AWiredOnlyModelHasNoReceiverConfig) {
    // For a preset without a receiver, ConfigFor gives an empty result rather than a wired config.
    EXPECT_FALSE(ConfigFor(*FindPreset(102), LinkMode::kReceiver));
    EXPECT_FALSE(ConfigFor(*FindPreset(103), LinkMode::kReceiver));
}

TEST(PresetTest, TheReceiverConfigUsesTheReceiversIds) {
    const auto config = ConfigFor(*FindPreset(101), LinkMode::kReceiver);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->identity.pid, 0x0002);
    EXPECT_EQ(config->identity.mode, LinkMode::kReceiver);
    EXPECT_EQ(config->identity.model_id, "V7PW");
}

TEST(PresetTest, FactoryStatesAreValidForTheirMice) {
    for (const MousePreset& preset : Presets()) {
        const MouseSettings& factory = preset.factory;
        // The low nibble of dpi_field is the stage count, which must lie in 1..6. The high nibble
        // must be below the count, so it reads as a zero-based position; for example 0x16 gives
        // count 6 and position 1.
        const int count = factory.dpi_field & 0x0F;
        EXPECT_GE(count, 1) << "model " << preset.device_type;
        EXPECT_LE(count, 6) << "model " << preset.device_type;
        EXPECT_LT(factory.dpi_field >> 4, count) << "model " << preset.device_type;
        EXPECT_LT(factory.light.mode, kLightModeCount) << "model " << preset.device_type;
        for (const DpiStage& stage : factory.stages) {
            // Every factory stage uses equal x and y values.
            EXPECT_EQ(stage.x, stage.y) << "model " << preset.device_type;
        }
    }
}

}  // namespace
}  // namespace vantrel::emu
