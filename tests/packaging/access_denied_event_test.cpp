/*
 * Runs the device session's start-up task on the test thread against an emulated model 101 and
 * records, in order, every event the session shows. OrderedView keeps the events under a lock and
 * reports where the first AccessDenied appeared, or the first ShowScreen of a given screen. The
 * tests compare these positions. A refusing mouse must give the no-device screen followed later by
 * AccessDenied. A mouse that opens must give its device pages and no AccessDenied. An empty
 * emulator folder must give the no-device screen alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "app/language.h"
#include "app/registry.h"
#include "devices/emulator_backend.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "packaging/file_access.h"
#include "store/datastore.h"
#include "support/test_support.h"
#include "ui/session/device_session.h"

namespace vantrel::test {
namespace {

// Keeps the events in the order they were shown.
class OrderedView : public SessionView {
public:
    void Show(const SessionEvent& event) override {
        // The same lock guards FirstAt, so a lookup never reads the vector while Show is appending
        // to it.
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    // Position of the first AccessDenied, or -1.
    int AccessDeniedAt() const {
        return FirstAt([](const SessionEvent& e) { return std::holds_alternative<view::AccessDenied>(e); });
    }
    // Position of the first ShowScreen of `screen`, or -1.
    int ScreenAt(view::Screen screen) const {
        return FirstAt([screen](const SessionEvent& e) {
            const auto* shown = std::get_if<view::ShowScreen>(&e);
            return shown != nullptr && shown->screen == screen;
        });
    }

private:
    template <typename Match>
    int FirstAt(Match match) const {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < events_.size(); ++i) {
            // Positions are indices in the order shown, so a match at the first event returns 0
            // and no match returns -1.
            if (match(events_[i])) return static_cast<int>(i);
        }
        return -1;
    }

    mutable std::mutex mutex_;
    std::vector<SessionEvent> events_;
};

// The window's start-up task against an emulated mouse, run on the test
// thread, whose permission checks are then the ones that open the mouse.
class AccessDeniedEvent : public ::testing::Test {
protected:
    AccessDeniedEvent() : registry(dir / "config", "Vantrel"), language(SourceDataDir(), 1033) {
        registry.ReadLanguage();  // creates the key, as start-up does
        // Both folders are made up front, so the test that never calls Plug still has an empty
        // emulator folder and a data folder for the session.
        std::filesystem::create_directories(dir / "data" / "db");
        std::filesystem::create_directories(dir / "emu");
    }

    void Plug(bool deny_open) {
        emu::EmuServerOptions options;
        options.dir = dir / "emu";
        options.mouse = *emu::ConfigFor(*emu::FindPreset(101), emu::LinkMode::kWired);
        options.deny_open = deny_open;
        mouse = std::make_unique<emu::EmuServer>(options);
        // A failed ASSERT here only returns from Plug, and the test goes on to StartUp.
        ASSERT_TRUE(mouse->Start());
    }

    void StartUp() {
        SessionPaths paths;
        paths.program_dir = SourceDataDir();
        paths.data_folder = dir / "data";
        DeviceSession session(paths, language, registry, store, std::make_unique<EmulatorBackend>(dir / "emu"), shown);
        session.Prepare();  // the catalogue, no worker: the task runs here
        // The checks are created after Prepare and live until RunTask returns, so they cover the
        // task that opens the mouse.
        ScopedPermissionChecks checks;
        ASSERT_TRUE(checks.Active()) << "the test thread keeps its permission override";
        session.RunTask(task::kStartUp);
    }

    TempDir dir;
    Registry registry;
    Language language;
    DataStore store;
    OrderedView shown;
    std::unique_ptr<emu::EmuServer> mouse;
};

TEST_F(AccessDeniedEvent, AMouseThatRefusesThisUserFollowsTheNoDeviceScreenWithAccessDenied) {
    Plug(true);
    StartUp();
    const int no_device = shown.ScreenAt(view::Screen::NoDevice);
    ASSERT_GE(no_device, 0) << "the refused mouse was shown as a device";
    // -1 from AccessDeniedAt is never greater than a found position, so this fails both when
    // AccessDenied is missing and when it is shown too early.
    EXPECT_GT(shown.AccessDeniedAt(), no_device) << "no AccessDenied after the no-device screen";
}

TEST_F(AccessDeniedEvent, AMouseThatOpensShowsItsPagesAndNoAccessDenied) {
    Plug(false);
    StartUp();
    EXPECT_GE(shown.ScreenAt(view::Screen::DevicePages), 0);
    EXPECT_EQ(shown.AccessDeniedAt(), -1);
}

TEST_F(AccessDeniedEvent, NoMouseAtAllIsNoDeviceWithoutAccessDenied) {
    StartUp();
    EXPECT_GE(shown.ScreenAt(view::Screen::NoDevice), 0);
    EXPECT_EQ(shown.AccessDeniedAt(), -1);
}

}  // namespace
}  // namespace vantrel::test
