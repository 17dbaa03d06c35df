/*
 * Checks SupportedMouseAccessDenied against an emulated model 101 plugged into a temporary
 * emulator folder. The fixture loads the supported models from the catalogue's config.xml. Plug
 * starts an emulator that may refuse this user and may carry a different vendor and product id.
 * Denied asks the question through an EmulatorBackend on that folder while permission checks are
 * active. Only a refusing device that is also in the model list counts as denied.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/catalogue.h"
#include "devices/access_check.h"
#include "devices/emulator_backend.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "packaging/file_access.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

std::vector<SupportedModel> CatalogueModels() {
    Catalogue catalogue;
    std::vector<SupportedModel> models;
    // A catalogue that fails to load gives an empty list, which the first test rejects before it
    // plugs anything in.
    if (!catalogue.Load(SourceDataDir() / "config.xml", {})) return models;
    for (const DeviceModelEntry& mode : catalogue.Modes()) {
        // There is one entry per mode, so a model with several modes appears more than once; the
        // name is left empty.
        models.push_back({mode.vid, mode.pid, "", mode.device_type, mode.mode_value, mode.dev_id});
    }
    return models;
}

class AccessCheck : public ::testing::Test {
protected:
    // A wired model 101 in the emulator folder; `deny_open` makes every
    // interface refuse this user.
    void Plug(bool deny_open, unsigned vid = 0, unsigned pid = 0) {
        emu::EmuServerOptions options;
        options.dir = dir / "emu";
        options.mouse = *emu::ConfigFor(*emu::FindPreset(101), emu::LinkMode::kWired);
        // A zero vid or pid keeps the preset's identity.
        if (vid != 0) options.mouse.identity.vid = static_cast<std::uint16_t>(vid);
        if (pid != 0) options.mouse.identity.pid = static_cast<std::uint16_t>(pid);
        options.deny_open = deny_open;
        mouse = std::make_unique<emu::EmuServer>(options);
        ASSERT_TRUE(mouse->Start());
    }

    bool Denied() {
        ScopedPermissionChecks checks;
        // EXPECT is used rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // function that returns bool.
        EXPECT_TRUE(checks.Active()) << "the test thread keeps its permission override";
        EmulatorBackend backend(dir / "emu");
        return SupportedMouseAccessDenied(backend, models);
    }

    TempDir dir;
    std::vector<SupportedModel> models = CatalogueModels();
    std::unique_ptr<emu::EmuServer> mouse;
};

TEST_F(AccessCheck, ASupportedMouseThatRefusesThisUserIsAccessDenied) {
    ASSERT_FALSE(models.empty());
    Plug(true);
    EXPECT_TRUE(Denied());
}

TEST_F(AccessCheck, AMouseThatOpensIsNoAccessProblem) {
    Plug(false);
    EXPECT_FALSE(Denied());
}

TEST_F(AccessCheck, NothingAttachedIsNoAccessProblem) {
    std::filesystem::create_directories(dir / "emu");
    EXPECT_FALSE(Denied());
}

TEST_F(AccessCheck, ARefusingDeviceOutsideTheCatalogueIsNotReported) {
    Plug(true, 0x1209, 0x00FE);
    EXPECT_FALSE(Denied());
}

TEST_F(AccessCheck, WithoutSupportedModelsNothingIsReported) {
    Plug(true);
    models.clear();
    EXPECT_FALSE(Denied());
}

}  // namespace
}  // namespace vantrel::test
