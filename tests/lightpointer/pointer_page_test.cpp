// The pointer page: its changes reach the desktop's settings (gsettings with
// its keyfile backend below a private folder) and the current profile's five
// pointer keys; the wheel radios; the desktop's own mouse settings.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/pointer_settings.h"
#include "lightpointer/lightpointer_test_support.h"
#include "ui/main/pointer_page_ids.h"

namespace vantrel::test {
namespace {

constexpr int kSettingsPosition = 5;

class PointerPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip comes before the window opens, so a machine without the mouse schema never
        // builds the fixture; every test in this suite then reports as skipped rather than failed.
        if (!PointerSettings().Available()) GTEST_SKIP() << "gsettings or the GNOME mouse schema is not installed";
        f = OpenWindow();
        // A fatal assertion in SetUp ends the test before its body runs, so no test body ever
        // dereferences a null fixture.
        ASSERT_NE(f, nullptr) << "the window never showed the emulated mouse's pages";
        // Every test below starts on the settings tab, where the pointer controls live.
        f->window->SelectTab(kSettingsPosition);
    }

    DeviceMainDlg& Window() { return *f->window; }
    template <typename T>
    T& Control(int id) {
        // Looks a control up by its id in the open window; T must match the control's real type.
        return ControlOf<T>(Window(), id);
    }
    std::string Setting(const std::string& key) {
        std::string value;
        // This reads the store for whichever profile the session currently has, so the value
        // follows a profile switch. If the key is missing, this returns an empty string.
        f->store.GetSetting(Window().Session().Facts().profile, key, value);
        return value;
    }
    QString ShownText(int id) { return Control<DUI::MText>(id).GetTitle(); }
    // A click where the user would click: the middle of the control.
    void ClickOn(int id) {
        // QTest::mouseClick without a position clicks the middle of the widget. The Settle that
        // follows lets the click's work finish before anything is checked.
        QTest::mouseClick(&Control<DUI::MControl>(id), Qt::LeftButton);
        ASSERT_TRUE(f->Settle());
    }

    // The desktop's values go below the fixture's private XDG_CONFIG_HOME.
    ScopedEnv backend_{"GSETTINGS_BACKEND", "keyfile"};
    // These members are built in declaration order before SetUp runs, so the environment is
    // already in place when PointerSettings().Available() is checked and the window opens. They
    // are destroyed after f, which is declared last.
    ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", "GNOME"};
    TempDir home_;
    // home_env_ must stay declared after home_, because it reads home_'s path while being
    // initialised.
    ScopedEnv home_env_{"HOME", home_.path().c_str()};
    std::unique_ptr<MainWindowFixture> f;
};

TEST_F(PointerPageTest, ReleasingTheSpeedSliderSetsTheDesktopsSpeed) {
    // End moves the slider to its last position, 19. The key release counts as the release that
    // writes the desktop value.
    QTest::keyClick(&Control<DUI::ISlider>(pointer_id::kSpeed), Qt::Key_End);
    ASSERT_TRUE(f->Settle());
    int speed = 0;
    ASSERT_TRUE(PointerSettings().ReadSpeed(speed));
    // The speed is the slider position plus one. So position 19 gives speed 20, and position 14
    // gives 15.
    EXPECT_EQ(speed, 20) << "slider position 19 is speed 20";
    EXPECT_EQ(Setting("mouse_speed"), "20");
    EXPECT_EQ(ShownText(pointer_static_id::kSpeedValue), QStringLiteral("20"));
}

TEST_F(PointerPageTest, MovingTheSpeedSliderStoresAndShowsButLeavesTheDesktopAlone) {
    QTest::keyClick(&Control<DUI::ISlider>(pointer_id::kSpeed), Qt::Key_End);
    ASSERT_TRUE(f->Settle());
    // This sends only a change notification, with no release. Position 4 then gives speed 5 in the
    // store and on the label, while the desktop keeps the 20 from the earlier release.
    Window().Notify(Control<DUI::ISlider>(pointer_id::kSpeed), DUI::notify::kChange, 4, 0);
    ASSERT_TRUE(f->Settle());
    EXPECT_EQ(Setting("mouse_speed"), "5") << "every move stores the speed";
    EXPECT_EQ(ShownText(pointer_static_id::kSpeedValue), QStringLiteral("5"));
    int speed = 0;
    ASSERT_TRUE(PointerSettings().ReadSpeed(speed));
    EXPECT_EQ(speed, 20) << "only a release reaches the desktop";
}

TEST_F(PointerPageTest, TheDoubleClickSliderCountsOnlyOnRelease) {
    auto& slider = Control<DUI::ISlider>(pointer_id::kDoubleClick);
    Window().Notify(slider, DUI::notify::kChange, 10, 0);
    ASSERT_TRUE(f->Settle());
    // The 550 checked here is the untouched factory value in the store. The label already shows
    // the moved position.
    EXPECT_EQ(Setting("doubleclick_time"), "550") << "a move stores nothing";
    EXPECT_EQ(ShownText(pointer_static_id::kDoubleClickValue), QStringLiteral("200 ms"));

    QTest::keyClick(&slider, Qt::Key_End);
    ASSERT_TRUE(f->Settle());
    int milliseconds = 0;
    ASSERT_TRUE(PointerSettings().ReadDoubleClickTime(milliseconds));
    // Every double-click expectation in this file fits 900 − 70 × position: position 0 is 900 ms,
    // 5 is 550, 8 is 340 and 10 is 200.
    EXPECT_EQ(milliseconds, 200) << "position 10 is 200 ms";
    EXPECT_EQ(Setting("doubleclick_time"), "200");

    // Home sends the slider back to position 0, the slowest double-click time.
    QTest::keyClick(&slider, Qt::Key_Home);
    ASSERT_TRUE(f->Settle());
    ASSERT_TRUE(PointerSettings().ReadDoubleClickTime(milliseconds));
    EXPECT_EQ(milliseconds, 900) << "position 0 is 900 ms";
    EXPECT_EQ(Setting("doubleclick_time"), "900");
}

TEST_F(PointerPageTest, ThePrecisionBoxSwitchesTheDesktopsAcceleration) {
    ASSERT_TRUE(Control<DUI::CCheckButton>(pointer_id::kPrecision).GetCheck()) << "precision is on by default";
    // Unchecking the box turns the enhanced profile off on the desktop and stores "0" as
    // mouse_sensitivity. The second click below restores both.
    ClickOn(pointer_id::kPrecision);
    bool enhanced = true;
    ASSERT_TRUE(PointerSettings().ReadPrecision(enhanced));
    EXPECT_FALSE(enhanced) << "a flat acceleration profile";
    EXPECT_EQ(Setting("mouse_sensitivity"), "0");

    ClickOn(pointer_id::kPrecision);
    ASSERT_TRUE(PointerSettings().ReadPrecision(enhanced));
    EXPECT_TRUE(enhanced);
    EXPECT_EQ(Setting("mouse_sensitivity"), "1");
}

TEST_F(PointerPageTest, TheWheelRadiosStoreScreenOrLinesModeAndLockTheField) {
    auto& lines = Control<DUI::NumberEdit>(pointer_id::kLines);
    ASSERT_TRUE(Control<DUI::CRadioButton>(pointer_id::kLinesMode).GetCheck()) << "three lines by default";
    EXPECT_EQ(lines.GetText(), QStringLiteral("3"));

    // Screen mode stores flag 0 and zero lines. It also disables both the lines field and its
    // Apply button.
    ClickOn(pointer_id::kScreenMode);
    EXPECT_EQ(Setting("wheel_scrollflag"), "0");
    EXPECT_EQ(Setting("wheel_scrolllines"), "0");
    EXPECT_EQ(lines.GetText(), QStringLiteral("0"));
    EXPECT_FALSE(lines.IsEnabled()) << "screen mode has no lines to type";
    EXPECT_FALSE(Control<DUI::MButton>(pointer_id::kApplyLines).IsEnabled());

    // Returning to lines mode brings back three lines. The 0 stored just before is not kept as the
    // count.
    ClickOn(pointer_id::kLinesMode);
    EXPECT_EQ(Setting("wheel_scrollflag"), "1");
    EXPECT_EQ(Setting("wheel_scrolllines"), "3");
    EXPECT_EQ(lines.GetText(), QStringLiteral("3"));
    EXPECT_TRUE(lines.IsEnabled());
}

TEST_F(PointerPageTest, TypedLinesAreKeptInRangeAndStored) {
    auto& lines = Control<DUI::NumberEdit>(pointer_id::kLines);
    lines.SetText(QStringLiteral("7"));
    // Losing focus is enough to store the typed value; no Apply click is needed.
    Window().Notify(lines, DUI::notify::kFocusLost, 0, 0);
    EXPECT_EQ(Setting("wheel_scrolllines"), "7");

    lines.SetText(QStringLiteral("0"));
    Window().Notify(lines, DUI::notify::kFocusLost, 0, 0);
    // A typed 0 is raised to 1 in both the store and the field.
    EXPECT_EQ(Setting("wheel_scrolllines"), "1") << "a notch scrolls at least one line";
    EXPECT_EQ(lines.GetText(), QStringLiteral("1"));

    lines.SetText(QStringLiteral("12"));
    // The Apply click stores the field's text without a focus-lost notice first.
    ClickOn(pointer_id::kApplyLines);
    EXPECT_EQ(Setting("wheel_scrolllines"), "12") << "the confirmation takes the typed lines";
}

// A reload the worker starts (the mouse read back, a link that came back)
// leaves lines being typed alone; Apply then stores what was typed.
TEST_F(PointerPageTest, AReloadFromTheWorkerKeepsLinesBeingTyped) {
    auto& lines = Control<DUI::NumberEdit>(pointer_id::kLines);
    Window().activateWindow();
    lines.SetFocus();
    // Typing goes to the focused widget, so the test waits up to five seconds for the inner
    // QLineEdit to take focus before sending keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.Field()->hasFocus(); }, 5000)) << "the field never took the focus";
    // Selecting all first makes the typed 9 replace the current text rather than add to it.
    lines.Field()->selectAll();
    QTest::keyClicks(lines.Field(), QStringLiteral("9"));
    // The dispatch count before the task lets the test prove that a reload really ran. Without it,
    // the "9" could survive only because nothing happened.
    const int reloads = f->window->Events().Dispatched();
    f->window->Session().AddTask(task::kReselect);
    ASSERT_TRUE(f->Settle());
    ASSERT_GT(f->window->Events().Dispatched(), reloads);
    EXPECT_EQ(lines.GetText(), QStringLiteral("9")) << "the reload overwrote the lines being typed";
    ClickOn(pointer_id::kApplyLines);
    EXPECT_EQ(Setting("wheel_scrolllines"), "9");
}

TEST_F(PointerPageTest, TheStoredValuesOfTheProfileAreShown) {
    const int profile = Window().Session().Facts().profile;
    f->store.SetSetting(profile, "mouse_speed", "15");
    f->store.SetSetting(profile, "mouse_sensitivity", "0");
    f->store.SetSetting(profile, "wheel_scrollflag", "0");
    f->store.SetSetting(profile, "wheel_scrolllines", "0");
    f->store.SetSetting(profile, "doubleclick_time", "340");
    // Reload reads the store values set above. With those values, screen mode disables the lines
    // field, and 340 ms maps back to position 8.
    Window().Pointer().Reload();
    EXPECT_EQ(Control<DUI::ISlider>(pointer_id::kSpeed).GetPos(), 14);
    EXPECT_EQ(ShownText(pointer_static_id::kSpeedValue), QStringLiteral("15"));
    EXPECT_FALSE(Control<DUI::CCheckButton>(pointer_id::kPrecision).GetCheck());
    EXPECT_TRUE(Control<DUI::CRadioButton>(pointer_id::kScreenMode).GetCheck());
    EXPECT_FALSE(Control<DUI::NumberEdit>(pointer_id::kLines).IsEnabled());
    EXPECT_EQ(Control<DUI::ISlider>(pointer_id::kDoubleClick).GetPos(), 8) << "340 ms is position 8";
    EXPECT_EQ(ShownText(pointer_static_id::kDoubleClickValue), QStringLiteral("340 ms"));
}

TEST_F(PointerPageTest, AFreshProfileShowsTheFactoryPointerValues) {
    // These are the factory values for a profile nobody has touched: speed 10, precision on, three
    // lines and 550 ms.
    EXPECT_EQ(Control<DUI::ISlider>(pointer_id::kSpeed).GetPos(), 9) << "speed 10";
    EXPECT_TRUE(Control<DUI::CCheckButton>(pointer_id::kPrecision).GetCheck());
    EXPECT_TRUE(Control<DUI::CRadioButton>(pointer_id::kLinesMode).GetCheck());
    EXPECT_EQ(Control<DUI::NumberEdit>(pointer_id::kLines).GetText(), QStringLiteral("3"));
    EXPECT_EQ(Control<DUI::ISlider>(pointer_id::kDoubleClick).GetPos(), 5) << "550 ms";
}

TEST_F(PointerPageTest, TheDesktopButtonStartsTheInstalledMouseSettings) {
    std::vector<DesktopProgram> started;
    // The first function finds a program by name and returns an empty string when it is not
    // installed. The second starts the program, here by only recording it.
    Window().Pointer().SetDesktopSettingsTools(
        [](const QString& name) {
            return name == QStringLiteral("gnome-control-center") ? QStringLiteral("/usr/bin/gnome-control-center")
                                                                   : QString();
        },
        [&started](const DesktopProgram& program) {
            started.push_back(program);
            return true;
        });
    auto& button = Control<DUI::MButton>(pointer_id::kDesktopSettings);
    // The button appears only once a settings program is found.
    EXPECT_TRUE(button.isVisibleTo(&Window())) << "GNOME's settings are installed";
    f->Click(pointer_id::kDesktopSettings);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, QStringLiteral("/usr/bin/gnome-control-center"));
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("mouse")});
}

TEST_F(PointerPageTest, WithoutDesktopMouseSettingsTheButtonIsHidden) {
    int started = 0;
    Window().Pointer().SetDesktopSettingsTools([](const QString&) { return QString(); },
                                               [&started](const DesktopProgram&) { return ++started > 0; });
    EXPECT_FALSE(Window().Pointer().DesktopSettings().has_value());
    EXPECT_FALSE(Control<DUI::MButton>(pointer_id::kDesktopSettings).isVisibleTo(&Window()));
    // Clicking the hidden button still goes through the window's click path. It must not start
    // anything.
    f->Click(pointer_id::kDesktopSettings);
    EXPECT_EQ(started, 0) << "nothing is started";
}

// Which program stands for the desktop's mouse settings.
QString OnlyInstalled(const QString& name, const QStringList& installed) {
    // Builds a finder that knows only the listed names. Each known name gets a /usr/bin path.
    return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
}

TEST(DesktopMouseSettings, GnomesComeFirstOutsideKde) {
    const QStringList installed = {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")};
    // Both programs are installed, so the GNOME result comes from the desktop name, not from what
    // is present.
    const auto found = FindDesktopMouseSettings(QStringLiteral("GNOME"),
                                                [&](const QString& name) { return OnlyInstalled(name, installed); });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->program, QStringLiteral("/usr/bin/gnome-control-center"));
}

TEST(DesktopMouseSettings, OnKdeItsOwnSettingsComeFirst) {
    const QStringList installed = {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")};
    const auto found = FindDesktopMouseSettings(QStringLiteral("KDE"),
                                                [&](const QString& name) { return OnlyInstalled(name, installed); });
    ASSERT_TRUE(found.has_value());
    // On KDE, systemsettings wins even though gnome-control-center is installed too, and it is
    // given the kcm_mouse module.
    EXPECT_EQ(found->program, QStringLiteral("/usr/bin/systemsettings"));
    EXPECT_EQ(found->arguments, QStringList{QStringLiteral("kcm_mouse")});
}

TEST(DesktopMouseSettings, OlderKdeShellsTakeTheirOwnModuleNames) {
    const auto kcmshell5 = FindDesktopMouseSettings(QStringLiteral("ubuntu:KDE"), [](const QString& name) {
        return OnlyInstalled(name, {QStringLiteral("kcmshell5")});
    });
    ASSERT_TRUE(kcmshell5.has_value());
    // With only kcmshell5 present, the module argument is "mouse". The desktop string "ubuntu:KDE"
    // carries KDE after a colon.
    EXPECT_EQ(kcmshell5->arguments, QStringList{QStringLiteral("mouse")});
    // With no desktop name at all, kcmshell6 is chosen over kcmshell5 when both exist, and it
    // takes kcm_mouse.
    const auto kcmshell6 = FindDesktopMouseSettings(QString(), [](const QString& name) {
        return OnlyInstalled(name, {QStringLiteral("kcmshell6"), QStringLiteral("kcmshell5")});
    });
    ASSERT_TRUE(kcmshell6.has_value());
    EXPECT_EQ(kcmshell6->program, QStringLiteral("/usr/bin/kcmshell6"));
    EXPECT_EQ(kcmshell6->arguments, QStringList{QStringLiteral("kcm_mouse")});
}

TEST(DesktopMouseSettings, NothingInstalledFindsNothing) {
    EXPECT_FALSE(FindDesktopMouseSettings(QStringLiteral("GNOME"), [](const QString&) { return QString(); }));
    // The same search is also run with the default ExecutableFinder.
    EXPECT_FALSE(FindDesktopMouseSettings(QStringLiteral("GNOME"), ExecutableFinder{}));
}

}  // namespace
}  // namespace vantrel::test
