// After "Restore factory settings" the pages show what the mouse holds: the
// lighting effect, its brightness and colour, and the debounce time, with
// no tab switch or replug.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "lightpointer/lightpointer_test_support.h"
#include "ui/main/dpi_page_support.h"
#include "ui/main/lighting_page_ids.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

constexpr int kConfirm = 33;
constexpr int kDpiPosition = 2;

long Debounce(const std::string& state) {
    const std::vector<long> power = JsonNumbers(state, "power");
    // Anything but exactly four power values gives −1, so a malformed state cannot match a real
    // debounce time.
    return power.size() == 4 ? power[3] : -1;
}

class RestoreShowsFactory : public ::testing::Test {
protected:
    void SetUp() override {
        f = OpenWindow();
        ASSERT_NE(f, nullptr) << "the window never showed the emulated mouse's pages";
    }

    DeviceMainDlg& Window() { return *f->window; }
    template <typename T>
    T& Control(int id) {
        return ControlOf<T>(Window(), id);
    }

    // The user's own lighting and debounce, sent to the mouse.
    void ChangeEverything() {
        Window().SelectTab(MainFrame::kLightingPosition);
        auto& effects = Control<DUI::ReporteCtrl>(lighting_id::kEffects);
        // Index 1 is the breathing effect; Home then drops its brightness to 0.
        effects.SelectIndex(1);  // breathing
        ASSERT_TRUE(f->Settle());
        QTest::keyClick(&Control<DUI::LightSlider>(lighting_id::kBrightness), Qt::Key_Home);
        ASSERT_TRUE(f->Settle());
        Window().SelectTab(kDpiPosition);
        QLineEdit* field = Control<DUI::NumberEdit>(dpi_id::kDebounce).Field();
        field->setFocus();
        // Ctrl+A selects the old value, so the typed 17 replaces it. Return confirms the entry.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("17"));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(f->Settle());
        const std::string state = f->State();
        ASSERT_EQ(LightOf(state).mode, 1) << "the mouse took the effect";
        ASSERT_EQ(LightOf(state).brightness, 0);
        // These assertions make sure the user values really reached the mouse. Without them, a
        // restore that does nothing could still pass the tests below.
        ASSERT_EQ(Debounce(state), 17) << "the mouse took the debounce time";
    }

    void Restore() {
        // The confirmation popup is answered automatically. The wait requires it to be seen
        // exactly once before Settle lets the restore finish.
        PopupAnswer confirm(QStringLiteral("MessageBox"), kConfirm);
        f->Click(main_id::kPanelRestore);
        ASSERT_TRUE(WaitUntil([&] { return confirm.Seen() == 1; }));
        ASSERT_TRUE(f->Settle());
    }

    std::unique_ptr<MainWindowFixture> f;
};

TEST_F(RestoreShowsFactory, TheLightingPageShowsTheMousesFactoryEffect) {
    ChangeEverything();
    Restore();
    const LightState light = LightOf(f->State());
    // The factory effect on this mouse is mode 3, different from the breathing effect set before.
    ASSERT_EQ(light.mode, 3) << "the mouse is back at its factory effect";
    Window().SelectTab(MainFrame::kLightingPosition);
    EXPECT_EQ(Control<DUI::ReporteCtrl>(lighting_id::kEffects).GetSelKey(), light.mode)
        << "the page shows the mouse's effect";
    EXPECT_EQ(Control<DUI::LightSlider>(lighting_id::kBrightness).GetPos(), light.brightness);
    EXPECT_EQ(Control<DUI::LightSlider>(lighting_id::kSpeed).GetPos(), light.speed);
    ASSERT_FALSE(light.colours.empty());
    // Only the low 24 bits of the button's colour are compared with the mouse's colour value.
    EXPECT_EQ(Control<DUI::CColorButton>(lighting_id::kFirstColour).GetColor() & 0xFFFFFF, light.colours[0]);
    // The session's light mode must follow the mouse too, or the next lighting write would send
    // the old effect.
    EXPECT_EQ(Window().Session().Facts().light_mode, light.mode) << "the next lighting write sends that effect";
}

TEST_F(RestoreShowsFactory, TheDebounceFieldShowsTheMousesFactoryTime) {
    ChangeEverything();
    Restore();
    const long debounce = Debounce(f->State());
    // The debounce must differ from 17 after the restore, or the field check below could pass on a
    // stale value.
    ASSERT_NE(debounce, 17) << "the mouse is back at its factory debounce time";
    EXPECT_EQ(Control<DUI::NumberEdit>(dpi_id::kDebounce).GetNumber(), debounce);
    std::string stored;
    // The store is read for the window's current profile after the restore.
    f->store.GetSetting(Window().CurrentProfile(), "button_respondtime", stored);
    EXPECT_EQ(stored, std::to_string(debounce)) << "the store agrees with the mouse";
}

}  // namespace
}  // namespace vantrel::test
