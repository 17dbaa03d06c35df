/*
 * Checks which HID backend MakeHidBackend builds. A folder passed in selects the emulator backend
 * for that folder; failing that, a non-empty VANTREL_EMU_DIR does; otherwise the hidapi backend
 * for real devices is used. ChosenEmulatorDir applies the same order and gives an empty path when
 * no emulator is chosen. ScopedEnv sets the variable, or unsets it when given nullptr.
 */
#include "devices/hid_backend.h"

#include <gtest/gtest.h>

#include "devices/emulator_backend.h"
#include "devices/hidapi_backend.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

constexpr const char* kVariable = "VANTREL_EMU_DIR";

TEST(MakeHidBackend, AGivenFolderSelectsTheEmulator) {
    test::TempDir dir;
    test::ScopedEnv unset(kVariable, nullptr);
    const auto backend = MakeHidBackend(dir.path());
    // dynamic_cast yields null unless the backend really is an EmulatorBackend, so this assertion
    // checks the type that was chosen.
    const auto* emulator = dynamic_cast<EmulatorBackend*>(backend.get());
    ASSERT_NE(emulator, nullptr);
    EXPECT_EQ(emulator->Dir(), dir.path());
}

TEST(MakeHidBackend, TheEnvironmentSelectsTheEmulatorWhenNoFolderIsGiven) {
    test::TempDir dir;
    test::ScopedEnv set(kVariable, dir.path().c_str());
    const auto backend = MakeHidBackend();
    const auto* emulator = dynamic_cast<EmulatorBackend*>(backend.get());
    ASSERT_NE(emulator, nullptr);
    EXPECT_EQ(emulator->Dir(), dir.path());
}

TEST(MakeHidBackend, AGivenFolderWinsOverTheEnvironment) {
    test::TempDir given;
    test::TempDir from_environment;
    test::ScopedEnv set(kVariable, from_environment.path().c_str());
    const auto backend = MakeHidBackend(given.path());
    const auto* emulator = dynamic_cast<EmulatorBackend*>(backend.get());
    ASSERT_NE(emulator, nullptr);
    EXPECT_EQ(emulator->Dir(), given.path());
}

TEST(MakeHidBackend, WithoutFolderOrEnvironmentRealDevicesAreUsed) {
    test::ScopedEnv unset(kVariable, nullptr);
    const auto backend = MakeHidBackend();
    EXPECT_NE(dynamic_cast<HidapiBackend*>(backend.get()), nullptr);
}

// An empty value is treated as no folder, not as a folder to use.
TEST(MakeHidBackend, AnEmptyEnvironmentValueMeansRealDevices) {
    test::ScopedEnv empty(kVariable, "");
    const auto backend = MakeHidBackend();
    EXPECT_NE(dynamic_cast<HidapiBackend*>(backend.get()), nullptr);
}

TEST(ChosenEmulatorDir, FollowsTheSameChoice) {
    test::ScopedEnv set(kVariable, "/from/environment");
    EXPECT_EQ(ChosenEmulatorDir("given"), std::filesystem::path("given"));
    EXPECT_EQ(ChosenEmulatorDir(), std::filesystem::path("/from/environment"));
    // The later empty value replaces /from/environment, so no emulator folder is chosen.
    test::ScopedEnv empty(kVariable, "");
    EXPECT_TRUE(ChosenEmulatorDir().empty());
}

}  // namespace
}  // namespace vantrel
