// Every text of every view fits its control, in English and in Chinese.
// With VANTREL_GRAB_DIR set, each view is also saved there as a picture.

#include <gtest/gtest.h>

#include <cstdlib>

#include "mainwindow/main_window_fixture.h"
#include "support/misfits.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

// Runs Misfits over the main window in each view and reports each text that does not fit its
// control as a separate failure, first in English and then in Chinese. CheckEveryView visits the
// home view, tabs 1 to 5 and the settings page; the second test covers the receiver-without-mouse
// and no-device screens. Grab saves each checked view as a PNG named language-view only when
// VANTREL_GRAB_DIR is set and not empty.
constexpr int kChinese = 2052;

void Grab(MainWindowFixture& f, const QString& name) {
    const char* folder = std::getenv("VANTREL_GRAB_DIR");
    // Unset and empty both mean no pictures, so normal runs save nothing.
    if (!folder || !*folder) return;
    f.window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void CheckEveryView(MainWindowFixture& f, const QString& language) {
    const auto check = [&](const QString& view) {
        Grab(f, language + QLatin1Char('-') + view);
        // ADD_FAILURE rather than an ASSERT, so every misfit of every view is listed in one run.
        for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << view.toStdString() << ": " << misfit;
    };
    f.window->SelectTab(MainFrame::kHomePosition);
    check(QStringLiteral("home"));
    for (int position = 1; position < 6; ++position) {
        f.window->SelectTab(position);
        check(QStringLiteral("tab%1").arg(position));
    }
    f.window->ShowSettings();
    check(QStringLiteral("settings"));
}

TEST(MainWindowLook, EveryTextFitsInEnglishAndInChinese) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    CheckEveryView(f, QStringLiteral("en"));
    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(list, nullptr);
    // The language is switched in place, so the second pass sees the same window laid out in
    // Chinese.
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(kChinese)));
    CheckEveryView(f, QStringLiteral("zh"));
}

TEST(MainWindowLook, TheFullPageStatesFitInBothLanguages) {
    MouseSetup mouse;
    // Receiver mode is set on a MouseSetup directly, the same setup ReceiverMouse builds.
    mouse.mode = emu::LinkMode::kReceiver;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    ASSERT_TRUE(f.mouse->SetLink(false));
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().Screen() == view::Screen::ReceiverWithoutMouse; }));
    ASSERT_TRUE(f.Settle());
    Grab(f, QStringLiteral("en-receiver"));
    for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << misfit;
    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(kChinese)));
    // The home view is selected again, so the receiver screen is what gets grabbed after the
    // switch.
    f.window->SelectTab(MainFrame::kHomePosition);
    Grab(f, QStringLiteral("zh-receiver"));
    for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << misfit;

    // Unplug's result is not asserted; the screen wait below is what must succeed.
    f.mouse->Unplug();
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().Screen() == view::Screen::NoDevice; }));
    ASSERT_TRUE(f.Settle());
    Grab(f, QStringLiteral("zh-nomouse"));
    for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << misfit;
}

}  // namespace
}  // namespace vantrel::test
