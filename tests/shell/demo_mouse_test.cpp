/*
 * Checks DemoMouse, which on Start runs an emulated mouse in a folder of its own. A backend made
 * on that folder must find the wired model-101 preset's configuration interface, usage page 1 and
 * usage 0, and that interface must answer with a product string. The folder exists only between
 * Start and the object's destruction, differs between two demos, and is empty, with nothing
 * running, before Start.
 */
#include "ui/shell/demo_mouse.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "devices/hid_backend.h"
#include "emu/presets.h"

namespace vantrel {
namespace {

TEST(DemoMouse, IsAWiredModel101OnItsOwnFolder) {
    DemoMouse demo;
    ASSERT_TRUE(demo.Start());
    EXPECT_TRUE(demo.Running());
    ASSERT_FALSE(demo.Folder().empty());
    EXPECT_TRUE(std::filesystem::is_directory(demo.Folder()));

    const emu::MousePreset* preset = emu::FindPreset(101);
    ASSERT_NE(preset, nullptr);
    // A backend built on the demo folder enumerates the emulated interfaces served there.
    const std::vector<HidDeviceInfo> interfaces = MakeHidBackend(demo.Folder())->Enumerate();
    const bool configuration_found = std::any_of(interfaces.begin(), interfaces.end(), [&](const HidDeviceInfo& info) {
        return info.vid == preset->wired.vid && info.pid == preset->wired.pid && info.usage_page == 1 &&
               info.usage == 0;
    });
    EXPECT_TRUE(configuration_found) << interfaces.size() << " interfaces on " << demo.Folder();
}

TEST(DemoMouse, TheMouseAnswersOnItsConfigurationInterface) {
    DemoMouse demo;
    ASSERT_TRUE(demo.Start());
    auto backend = MakeHidBackend(demo.Folder());
    for (const HidDeviceInfo& info : backend->Enumerate()) {
        if (info.usage_page != 1 || info.usage != 0) continue;
        const auto device = backend->Open(info.path);
        ASSERT_NE(device, nullptr);
        EXPECT_FALSE(device->ProductString().empty());
        // The first configuration interface suffices; leaving the loop means none was found.
        return;
    }
    FAIL() << "no configuration interface on " << demo.Folder();
}

TEST(DemoMouse, TheFolderGoesWithTheMouse) {
    std::filesystem::path folder;
    {
        DemoMouse demo;
        ASSERT_TRUE(demo.Start());
        folder = demo.Folder();
        ASSERT_TRUE(std::filesystem::exists(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(DemoMouse, TwoDemosDoNotShareAFolder) {
    DemoMouse first;
    DemoMouse second;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    EXPECT_NE(first.Folder(), second.Folder());
}

TEST(DemoMouse, NothingRunsBeforeStart) {
    DemoMouse demo;
    EXPECT_FALSE(demo.Running());
    EXPECT_TRUE(demo.Folder().empty());
}

}  // namespace
}  // namespace vantrel
