// The keyboard panel: the capture box hears keys only while it has the
// focus, leaves the sided Shift, Ctrl and Alt to the modifier boxes, and
// takes the Windows keys like any other key.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "keypage/key_page_fixture.h"

namespace vantrel::test {
namespace {

constexpr unsigned kShiftLeftKeysym = 0xffe1;   // XK_Shift_L
constexpr unsigned kSuperRightKeysym = 0xffec;  // XK_Super_R

// A key press and release as X11 reports them, with the keysym.
void SendNativeKey(QWidget* target, Qt::Key key, unsigned keysym) {
    // The keysym goes in as the native virtual key with a zero scan code. sendEvent delivers the
    // press and then the release at once, in that order.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 0, keysym, 0);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, 0, keysym, 0);
    QApplication::sendEvent(target, &release);
}

// Every test starts on button 2 with the keyboard panel open. A failed assertion in SetUp stops
// the test before its body runs.
class KeyCapture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.OpenOnButtonsPage());
        f.ChooseButton(kButton);
        f.ChooseKind(KeyFunctionKind::Keyboard);
        box = f.Editor().Capture().Box();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible()) << "the keyboard panel is open";
    }

    // Focus and Unfocus send the window the notifications a real focus change would bring, so they
    // work without window focus; only RealFocusStartsAndEndsTheCapture uses real focus.
    void Focus() { f.window->Notify(*box, DUI::notify::kFocusGained, 0, 0); }
    void Unfocus() { f.window->Notify(*box, DUI::notify::kFocusLost, 0, 0); }
    void Check(int box_id) { QTest::mouseClick(f.Control<DUI::CCheckButton>(box_id), Qt::LeftButton); }
    KeyCaptureBox& Capture() { return f.Editor().Capture(); }

    static constexpr int kButton = 2;
    KeyPageFixture f;
    DUI::MEdit* box = nullptr;
};

TEST_F(KeyCapture, ShiftAndCtrlWithoutAKeyStoreOnlyTheModifierBits) {
    // No key is typed and the box never gets focus; the two ticked modifiers alone make the
    // assignment.
    Check(key_id::kShiftBox);
    Check(key_id::kCtrlBox);
    f.Press(key_id::kKeyboardApply);

    const KeyAssignment row = f.Row(kButton);
    EXPECT_EQ(row.macro_type, static_cast<int>(KeyFunctionKind::Keyboard));
    EXPECT_EQ(row.macro_value, 0) << "no key";
    EXPECT_EQ(row.macro_value2, 0x03) << "Ctrl 0x01 and Shift 0x02";
    EXPECT_EQ(row.macro_desc, "Shift+ Ctrl");
    // Modifier bits 0x03 after the 70, with no key, give 70 03 00.
    EXPECT_EQ(SlotCode(f.State(), kButton), "700300");
}

TEST_F(KeyCapture, TheWindowsKeyAloneSendsItsModifierCode) {
    Focus();
    QTest::keyClick(box->Field(), Qt::Key_Meta);
    // CapturedKey and the stored macro_value number the same key differently: 91 here becomes 227
    // in the row.
    EXPECT_EQ(Capture().CapturedKey(), 91);
    EXPECT_EQ(box->GetText(), QStringLiteral("Windows")) << "the box shows the key's name";
    f.Press(key_id::kKeyboardApply);

    const KeyAssignment row = f.Row(kButton);
    EXPECT_EQ(row.macro_value, 227) << "the HID usage of the left Windows key";
    EXPECT_EQ(row.macro_value2, 0);
    EXPECT_EQ(row.macro_desc, "Windows");
    // The stored usage 227 is expected in the slot as modifier bit 0x08 with a zero key byte,
    // unlike the A of a Ctrl assignment.
    EXPECT_EQ(SlotCode(f.State(), kButton), "700800");
}

TEST_F(KeyCapture, TheRightWindowsKeyIsCapturedAsItsOwnKey) {
    Focus();
    SendNativeKey(box->Field(), Qt::Key_Super_R, kSuperRightKeysym);
    EXPECT_EQ(Capture().CapturedKey(), 92);
    // The right-hand key, sent with its own keysym, is captured as 92 and stored as 231, and its
    // slot carries bit 0x80 instead.
    f.Press(key_id::kKeyboardApply);
    EXPECT_EQ(f.Row(kButton).macro_value, 231);
    EXPECT_EQ(SlotCode(f.State(), kButton), "708000");
}

TEST_F(KeyCapture, LeftShiftInTheBoxChangesNothing) {
    Focus();
    SendNativeKey(box->Field(), Qt::Key_Shift, kShiftLeftKeysym);
    EXPECT_EQ(Capture().CapturedKey(), 0) << "Shift alone is not captured";
    EXPECT_TRUE(box->GetText().isEmpty());

    QTest::keyClick(box->Field(), Qt::Key_F5);
    // A Shift after F5 must neither replace F5 nor clear the box.
    SendNativeKey(box->Field(), Qt::Key_Shift, kShiftLeftKeysym);
    EXPECT_EQ(Capture().CapturedKey(), 116) << "F5 stays the captured key";
    EXPECT_EQ(box->GetText(), QStringLiteral("F5"));
}

TEST_F(KeyCapture, NothingIsSavedWithoutAKeyOrAModifier) {
    // Counts the key-table writes before the attempt, since an apply that saves nothing must leave
    // this count unchanged.
    const long writes = KeyTableWrites(f.State());
    Focus();
    SendNativeKey(box->Field(), Qt::Key_Shift, kShiftLeftKeysym);
    f.Press(key_id::kKeyboardApply);
    EXPECT_EQ(f.Row(kButton).key_id, 0) << "no row is stored";
    EXPECT_EQ(KeyTableWrites(f.State()), writes) << "no key table is sent";
}

TEST_F(KeyCapture, FocusClearsTheKeyAndLeavingTheBoxStopsListening) {
    Focus();
    QTest::keyClick(box->Field(), Qt::Key_B);
    ASSERT_EQ(Capture().CapturedKey(), 66);
    Unfocus();
    EXPECT_FALSE(Capture().Capturing());
    QTest::keyClick(box->Field(), Qt::Key_C);
    EXPECT_EQ(Capture().CapturedKey(), 66) << "keys after the focus left are not heard";

    Focus();
    EXPECT_TRUE(Capture().Capturing());
    EXPECT_EQ(Capture().CapturedKey(), 0) << "the focus clears the captured key";
    EXPECT_TRUE(box->GetText().isEmpty());
}

TEST_F(KeyCapture, RealFocusStartsAndEndsTheCapture) {
    f.window->activateWindow();
    // A platform that cannot give the window focus skips this test instead of failing it.
    if (!QTest::qWaitForWindowActive(f.window.get())) GTEST_SKIP() << "the platform gives no window focus";
    box->SetFocus();
    // Real focus arrives through the event loop, so the test waits for capturing to start instead
    // of checking at once.
    ASSERT_TRUE(WaitUntil([&] { return Capture().Capturing(); })) << "focus in the box starts listening";
    QTest::keyClick(box->Field(), Qt::Key_Space);
    EXPECT_EQ(box->GetText(), QStringLiteral("Space"));
    // Choosing another kind hides the keyboard panel, and that must end the capture.
    f.ChooseKind(KeyFunctionKind::Media);
    EXPECT_FALSE(Capture().Capturing()) << "a hidden box does not listen";
}

}  // namespace
}  // namespace vantrel::test
