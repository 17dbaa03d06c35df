// The application settings page: close behaviour, autorun, links, return.

#include <gtest/gtest.h>

#include "app/application_id.h"
#include "app/autorun_entry.h"
#include "mainwindow/main_window_fixture.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

// A real click in the middle of a control of the shown settings page.
void ClickOn(MainWindowFixture& f, int control_id) {
    // A failed ASSERT returns only from ClickOn, and the caller's test then goes on to its own
    // checks.
    QWidget* control = f.window->GetControl(control_id);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "control " << control_id << " is shown";
    // The click has no modifiers and lands at the centre of the control's own rectangle.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

template <typename T>
T* Control(MainWindowFixture& f, int id) {
    // Thin typed lookup that keeps the tests short.
    return f.window->Get<T>(id);
}

// A visible text of the window reads `text`.
bool ShowsText(MainWindowFixture& f, const QString& text) {
    // Only visible texts with exactly this title count, so a hidden explanation does not match.
    for (DUI::MText* shown : ChildrenOf<DUI::MText>(*f.window)) {
        if (shown->isVisible() && shown->GetTitle() == text) return true;
    }
    return false;
}

TEST(MainWindowSettings, TheSettingsButtonShowsOnlyTheSettingsPage) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    ClickOn(f, main_id::kSettings);
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Settings);
    EXPECT_TRUE(f.window->Settings().Visible());
    // Showing settings hides both the tab strip and the home list, so only one page is on screen.
    EXPECT_FALSE(f.window->Frame().TabStripVisible());
    EXPECT_FALSE(f.window->Home().List()->isVisible());
}

TEST(MainWindowSettings, TheCloseBehaviourButtonsStoreExitMode) {
    // True as the second fixture argument is also what the tray-enabled test below passes, and the
    // to-tray button is clicked here.
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    // No exit_mode has been written yet, so the exits button is checked by default.
    EXPECT_TRUE(Control<DUI::CRadioButton>(f, main_id::kCloseExits)->GetCheck()) << "no exit_mode: close ends";
    ClickOn(f, main_id::kCloseToTray);
    // value_or("") turns a missing value into an empty string, so the compare fails instead of
    // throwing.
    EXPECT_EQ(f.registry.ReadText("exit_mode").value_or(""), "1");
    EXPECT_FALSE(Control<DUI::CRadioButton>(f, main_id::kCloseExits)->GetCheck());
    ClickOn(f, main_id::kCloseExits);
    EXPECT_EQ(f.registry.ReadText("exit_mode").value_or(""), "0");
}

TEST(MainWindowSettings, TheStoredExitModeSelectsItsButton) {
    MainWindowFixture f(NoMouse(), true);
    f.registry.WriteNamedValue("exit_mode", "1");
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    EXPECT_TRUE(Control<DUI::CRadioButton>(f, main_id::kCloseToTray)->GetCheck());
    EXPECT_FALSE(Control<DUI::CRadioButton>(f, main_id::kCloseExits)->GetCheck());
}

TEST(MainWindowSettings, AutorunWritesTheAutostartEntryAndSwitchingItOffClearsStartMinimised) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    auto* minimised = Control<DUI::CCheckButton>(f, main_id::kStartMinimised);
    // Start minimised stays disabled until autorun is on.
    EXPECT_FALSE(minimised->IsEnabled()) << "start minimised needs autorun";

    ClickOn(f, main_id::kAutorun);
    // The entry is looked up under the fixture's own directory, not the user's real configuration.
    EXPECT_TRUE(AutorunEntryExists(f.dir / "config", kApplicationId)) << "the entry is in the private config home";
    EXPECT_TRUE(minimised->IsEnabled());
    ClickOn(f, main_id::kStartMinimised);
    EXPECT_EQ(f.registry.ReadText("autorun_minimize").value_or(""), "1");

    // Turning autorun off must remove the entry, uncheck start minimised, disable it and store
    // "0"; all of these are checked.
    ClickOn(f, main_id::kAutorun);
    EXPECT_FALSE(AutorunEntryExists(f.dir / "config", kApplicationId));
    EXPECT_FALSE(minimised->GetCheck());
    EXPECT_FALSE(minimised->IsEnabled());
    EXPECT_EQ(f.registry.ReadText("autorun_minimize").value_or(""), "0");
}

TEST(MainWindowSettings, AnExistingAutostartEntryShowsOnThePage) {
    MainWindowFixture f(NoMouse());
    // The entry and the value are written before opening, so the page must pick them up at start.
    ASSERT_TRUE(WriteAutorunEntry(f.dir / "config", kApplicationId, "/usr/bin/vantrel", "Vantrel"));
    f.registry.WriteNamedValue("autorun_minimize", "1");
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    EXPECT_TRUE(Control<DUI::CCheckButton>(f, main_id::kAutorun)->GetCheck());
    EXPECT_TRUE(Control<DUI::CCheckButton>(f, main_id::kStartMinimised)->GetCheck());
}

TEST(MainWindowSettings, TheLinksOpenTheCatalogueAddresses) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    ClickOn(f, main_id::kWebsite);
    ClickOn(f, main_id::kFeedback);
    ClickOn(f, main_id::kQuestions);
    // f.opened holds the URLs in click order, which the indexes below rely on.
    ASSERT_EQ(f.opened.size(), 3u);
    EXPECT_EQ(f.opened[0], QUrl(QStringLiteral("https://vantrel.example/")));
    EXPECT_EQ(f.opened[1], QUrl(QStringLiteral("https://vantrel.example/feedback")));
    EXPECT_EQ(f.opened[2], QUrl(QStringLiteral("https://vantrel.example/faq")));
}

TEST(MainWindowSettings, AnEmptyLinkOpensNothing) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    // An empty link must not be recorded.
    f.window->OpenLink("");
    EXPECT_TRUE(f.opened.empty());
}

TEST(MainWindowSettings, ReturningWithoutAMouseGoesHome) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    ClickOn(f, main_id::kReturn);
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Home);
    EXPECT_FALSE(f.window->Settings().Visible());
}

TEST(MainWindowSettings, ReturningWithAMouseGoesBackToTheRememberedPage) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // Tab position 2 is chosen before leaving, and the return must bring back the DPI item.
    f.window->SelectTab(2);
    f.window->ShowSettings();
    ClickOn(f, main_id::kReturn);
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Pages);
    EXPECT_EQ(f.window->CurrentTabItem(), MainFrame::kDpiItem);
}

TEST(MainWindowSettings, TheVersionLabelsShowTheApplicationAndTheMouse) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // The application version is known at once, but the firmware version has to come from the
    // mouse, hence the wait below.
    EXPECT_EQ(f.window->Settings().AppVersionText(), QStringLiteral("Version: v1.0.0"));
    EXPECT_TRUE(WaitUntil([&] { return f.window->Settings().FirmwareVersionText() == QStringLiteral("Version: v1.05"); }))
        << f.window->Settings().FirmwareVersionText().toStdString();
    // The update button stays disabled when no newer firmware is found.
    EXPECT_FALSE(Control<DUI::MButton>(f, main_id::kFirmwareUpdate)->IsEnabled()) << "nothing newer was found";
}

TEST(MainWindowSettings, WithoutATrayMinimisingToItIsNotOfferedAndThePageSaysWhy) {
    MainWindowFixture f(NoMouse(), false);
    // exit_mode says to-tray, yet with no tray the page must fall back to the exits button.
    f.registry.WriteNamedValue("exit_mode", "1");
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    auto* to_tray = Control<DUI::CRadioButton>(f, main_id::kCloseToTray);
    auto* exits = Control<DUI::CRadioButton>(f, main_id::kCloseExits);
    ASSERT_NE(to_tray, nullptr);
    EXPECT_FALSE(to_tray->IsEnabled()) << "there is no tray to minimise to";
    EXPECT_FALSE(to_tray->GetCheck());
    EXPECT_TRUE(exits->GetCheck()) << "the close button ends the program, and the page says so";
    const QString why = QString::fromStdString(f.language.Text(1220));
    // The text is looked up by number; an empty lookup would let ShowsText match any visible text
    // with an empty title, so it is refused first.
    ASSERT_FALSE(why.isEmpty());
    EXPECT_TRUE(ShowsText(f, why)) << "the page explains why";
}

TEST(MainWindowSettings, WithATrayMinimisingToItIsOffered) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->ShowSettings();
    EXPECT_TRUE(Control<DUI::CRadioButton>(f, main_id::kCloseToTray)->IsEnabled());
    // The same explanation must be absent when a tray exists.
    EXPECT_FALSE(ShowsText(f, QString::fromStdString(f.language.Text(1220))));
}

TEST(MainWindowSettings, CheckingForUpdatesSaysItIsCheckingThenThatTheServerCannotBeReached) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    f.window->ShowSettings();
    ClickOn(f, main_id::kCheckVersions);
    const QString checking = QString::fromStdString(f.language.Text(1221));
    ASSERT_FALSE(checking.isEmpty());
    // Both status lines show the checking text right after the click, before any network answer.
    EXPECT_EQ(f.window->Settings().StatusText(1), checking) << "at once, before any answer";
    EXPECT_EQ(f.window->Settings().StatusText(2), checking);
    const QString unreachable = QString::fromStdString(f.language.Text(1222));
    ASSERT_FALSE(unreachable.isEmpty());
    // Each line must then turn to the unreachable text; the failure message prints what it
    // actually shows.
    EXPECT_TRUE(WaitUntil([&] { return f.window->Settings().StatusText(1) == unreachable; }))
        << "the catalogue's update server does not exist: " << f.window->Settings().StatusText(1).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return f.window->Settings().StatusText(2) == unreachable; }))
        << f.window->Settings().StatusText(2).toStdString();
    // With no answer from the server, the application update button stays disabled.
    EXPECT_FALSE(Control<DUI::MButton>(f, main_id::kAppUpdate)->IsEnabled());
}

}  // namespace
}  // namespace vantrel::test
