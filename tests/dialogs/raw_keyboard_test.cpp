/*
 * These tests cover how key events become Windows virtual-key codes and how a KeyboardListener
 * reports them. VirtualKeyOf maps the Qt key, a keypad flag, an X keysym and a scan code to a
 * code, or to 0 when there is none; keysyms and the scan code only change the result for modifier
 * sides and the ISO key. HeldModifiers remembers which side of a modifier went down, so a release
 * without a side resolves to the same side. KeyboardListener filters the keys of one window,
 * reports each press and release once with a code and a name, keeps them from the focused widget,
 * and stops filtering when it is destroyed.
 */
#include "ui/dialogs/raw_keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

namespace vantrel::test {
namespace {

// X keysyms of the modifiers' two sides.
constexpr unsigned kShiftL = 0xffe1;
constexpr unsigned kShiftR = 0xffe2;
constexpr unsigned kControlR = 0xffe4;
constexpr unsigned kAltR = 0xffea;
constexpr unsigned kSuperR = 0xffec;

int Vk(int qt_key, bool keypad = false, unsigned keysym = 0, unsigned scan = 0) {
    // Bundles the arguments into the same KeyEventFacts the listener builds from a real event.
    return VirtualKeyOf(KeyEventFacts{qt_key, keypad, keysym, scan});
}

TEST(VirtualKeyOf, LettersDigitsAndFunctionKeysTakeTheirWindowsCodes) {
    EXPECT_EQ(Vk(Qt::Key_A), 65);
    EXPECT_EQ(Vk(Qt::Key_Z), 90);
    EXPECT_EQ(Vk(Qt::Key_0), 48);
    EXPECT_EQ(Vk(Qt::Key_9), 57);
    EXPECT_EQ(Vk(Qt::Key_F1), 112);
    EXPECT_EQ(Vk(Qt::Key_F12), 123);
    EXPECT_EQ(Vk(Qt::Key_F24), 135);
}

TEST(VirtualKeyOf, ShiftedSymbolsAreTheKeysThatMakeThemOnAUsLayout) {
    // Shifted symbols map to the code of their unshifted key on a US layout.
    EXPECT_EQ(Vk(Qt::Key_Exclam), 49) << "! is the 1 key";
    EXPECT_EQ(Vk(Qt::Key_ParenRight), 48) << ") is the 0 key";
    EXPECT_EQ(Vk(Qt::Key_Underscore), 189);
    EXPECT_EQ(Vk(Qt::Key_Question), 191);
    EXPECT_EQ(Vk(Qt::Key_AsciiTilde), 192);
    EXPECT_EQ(Vk(Qt::Key_Backtab), 9) << "Shift+Tab is still the Tab key";
}

TEST(VirtualKeyOf, KeypadKeysStayKeypadKeysWithNumLockOnOrOff) {
    EXPECT_EQ(Vk(Qt::Key_7, true), 103) << "Num 7 with Num Lock on";
    // With Num Lock off the 7 key on the keypad arrives as Home; the keypad flag keeps its code at
    // 103.
    EXPECT_EQ(Vk(Qt::Key_Home, true), 103) << "Num 7 with Num Lock off";
    EXPECT_EQ(Vk(Qt::Key_Insert, true), 96);
    EXPECT_EQ(Vk(Qt::Key_Clear, true), 101);
    EXPECT_EQ(Vk(Qt::Key_Delete, true), 110);
    EXPECT_EQ(Vk(Qt::Key_Enter, true), 108);
    EXPECT_EQ(Vk(Qt::Key_Slash, true), 111);
    EXPECT_EQ(Vk(Qt::Key_Home), 36) << "the Home key off the keypad";
    EXPECT_EQ(Vk(Qt::Key_Enter), 13) << "an Enter without the keypad flag";
}

TEST(VirtualKeyOf, ModifiersNameTheirSideWhenTheKeysymDoes) {
    // With keysym 0 there is no side to read, so the generic modifier code is returned.
    EXPECT_EQ(Vk(Qt::Key_Shift), 16) << "no keysym: generic";
    EXPECT_EQ(Vk(Qt::Key_Shift, false, kShiftL), 160);
    EXPECT_EQ(Vk(Qt::Key_Shift, false, kShiftR), 161);
    EXPECT_EQ(Vk(Qt::Key_Control, false, kControlR), 163);
    EXPECT_EQ(Vk(Qt::Key_Alt, false, kAltR), 165);
    // Meta without a keysym maps to 91, the same code that the HeldModifiers test passes through
    // unchanged.
    EXPECT_EQ(Vk(Qt::Key_Meta), 91);
    EXPECT_EQ(Vk(Qt::Key_Meta, false, kSuperR), 92);
    EXPECT_EQ(Vk(Qt::Key_Super_R), 92);
    EXPECT_EQ(Vk(Qt::Key_AltGr), 165);
}

TEST(VirtualKeyOf, TheIsoKeyLeftOfZIsToldApartByItsScanCode) {
    // Qt reports < for both the ISO key and shifted comma; only scan code 94 selects 226.
    EXPECT_EQ(Vk(Qt::Key_Less, false, 0, 94), 226);
    EXPECT_EQ(Vk(Qt::Key_Less), 188) << "without the scan code < is the comma key";
}

TEST(VirtualKeyOf, KeysWithoutACodeGiveZero) {
    EXPECT_EQ(Vk(Qt::Key_unknown), 0);
    EXPECT_EQ(Vk(Qt::Key_VolumeUp), 0);
}

TEST(HeldModifiers, AGenericReleaseLetsGoOfTheSideThatWentDown) {
    HeldModifiers held;
    // A generic Shift (16) pressed with a second argument of 2 resolves to the right side, 161.
    EXPECT_EQ(held.ResolveDown(16, 2), 161);
    // The release carries no side, so it takes the side recorded as held.
    EXPECT_EQ(held.ResolveUp(16, 0), 161) << "only the right Shift was held";
    EXPECT_EQ(held.ResolveDown(16, 0), 160) << "a generic press counts as the left one";
    EXPECT_EQ(held.ResolveUp(16, 0), 160);
    // 91 is not resolved to a side, so both its press and its release come back unchanged.
    EXPECT_EQ(held.ResolveDown(91, 0), 91);
    EXPECT_EQ(held.ResolveUp(91, 0), 91);
    // A generic Control release with nothing held falls back to the right side, 163.
    EXPECT_EQ(held.ResolveUp(17, 0), 163) << "nothing held: the right side";
    EXPECT_EQ(held.ResolveDown(65, 0), 65) << "other keys pass through";
}

// A window with a field; the listener hears what reaches any widget in it.
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);  // owned by the window
        field = new QLineEdit(&window);
        layout->addWidget(field);
        window.show();
        field->setFocus();
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, unsigned keysym = 0) {
        // QKeyEvent's fifth argument is the native virtual key, which carries the X keysym;
        // QTest's key helpers cannot set it.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, 0, keysym, 0);
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }

    QWidget window;
    QLineEdit* field = nullptr;
    std::vector<RawKeyboardEvent> heard;
};

TEST_F(ListenerTest, KeysOfTheWindowAreHeardAsDownAndUpAndKeptFromTheField) {
    // Two events per click are expected: index 0 is the press (up 0), index 1 the release (up 1).
    KeyboardListener listener(window, [this](const RawKeyboardEvent& e) { heard.push_back(e); });
    QTest::keyClick(field, Qt::Key_A);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].kind, RawKeyboardEvent::kKeyboard);
    EXPECT_EQ(heard[0].up, 0);
    EXPECT_EQ(heard[0].vk, 65);
    EXPECT_EQ(heard[0].name, "A");
    EXPECT_EQ(heard[1].up, 1);
    EXPECT_EQ(heard[1].vk, 65);
    EXPECT_TRUE(field->text().isEmpty()) << "the listener takes the key away from the field";
}

TEST_F(ListenerTest, ShiftAndKeypadKeysCarryTheProgramsNames) {
    KeyboardListener listener(window, [this](const RawKeyboardEvent& e) { heard.push_back(e); });
    Press(Qt::Key_Shift, Qt::ShiftModifier);
    Press(Qt::Key_Home, Qt::KeypadModifier);
    Press(Qt::Key_Shift, Qt::ShiftModifier, kShiftR);
    // Three presses each give a down and an up, so 6 events; indices 0, 2 and 4 are the downs.
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[0].vk, 160);
    EXPECT_EQ(heard[0].name, "Shift");
    // The release without a keysym still resolves to 160, because HeldModifiers recorded the left
    // side on the press.
    EXPECT_EQ(heard[1].vk, 160) << "the release of the generic Shift is the left one";
    EXPECT_EQ(heard[2].vk, 103);
    EXPECT_EQ(heard[2].name, "Num 7");
    EXPECT_EQ(heard[4].vk, 161);
    EXPECT_EQ(heard[4].name, "RShift");
}

TEST_F(ListenerTest, AutoRepeatedPressesAreNotHeard) {
    KeyboardListener listener(window, [this](const RawKeyboardEvent& e) { heard.push_back(e); });
    // The last argument marks the event as auto-repeated, which the listener is expected to
    // ignore.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(field, &repeat);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ListenerTest, AfterTheListenerGoesKeysReachTheFieldAgain) {
    {
        KeyboardListener listener(window, [this](const RawKeyboardEvent& e) { heard.push_back(e); });
    }
    QTest::keyClick(field, Qt::Key_C);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(field->text(), QStringLiteral("c"));
}

TEST_F(ListenerTest, KeysOfAnotherWindowAreNotHeard) {
    QWidget other;
    QLineEdit other_field(&other);
    other.show();
    // The listener is attached only to `window`, so keys typed into the other window pass through
    // untouched.
    KeyboardListener listener(window, [this](const RawKeyboardEvent& e) { heard.push_back(e); });
    QTest::keyClick(&other_field, Qt::Key_D);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(other_field.text(), QStringLiteral("d"));
}

}  // namespace
}  // namespace vantrel::test
