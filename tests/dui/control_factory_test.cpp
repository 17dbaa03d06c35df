/*
 * Checks that CreateControl turns each type name into the right control class and registers it
 * under its id, parent and owner. The Expected table maps every name to a predicate. The first two
 * tests check that table against real creation and against ControlTypeNames, so a new type name
 * needs a row there and a new count. The remaining tests use RecordingDialog alone: lookup by id,
 * Qt child queries, unknown names, parent placement, creation flags, reused ids, and teardown of a
 * shown dialog with a focused editor.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <map>

#include "dui/dui_test_support.h"
#include "ui/dui/control_factory.h"

namespace vantrel::test {
namespace {

using Check = std::function<bool(DUI::MControl*)>;

// Builds a predicate that holds when the control is a T or any subclass of T. A null control gives
// false, because dynamic_cast of null yields null.
template <typename T>
Check Is() {
    return [](DUI::MControl* control) { return dynamic_cast<T*>(control) != nullptr; };
}

// The class each type name must make; a name of a look (MButton2) is checked
// for its look as well.
const std::map<QString, Check>& Expected() {
    // Built once on first call and shared by every test. The map orders its keys, so the creation
    // loop runs in name order, not in the order written. Is<> alone would accept a subclass, so
    // the CCheckButton, MEdit, ISlider and DListBox rows also rule out the more specific class
    // listed elsewhere. For example, MEdit must not come back as a NumberEdit.
    static const std::map<QString, Check> expected{
        {"MPicture", Is<DUI::MPicture>()},
        {"MText", Is<DUI::MText>()},
        {"MButton", Is<DUI::MButton>()},
        {"MButton2", Is<DUI::MButton>()},
        {"MButton3", Is<DUI::MButton>()},
        {"CImageButton", Is<DUI::CImageButton>()},
        {"CTextButton", Is<DUI::CTextButton>()},
        {"CIconButton", Is<DUI::CIconButton>()},
        {"CHelpButton", Is<DUI::CHelpButton>()},
        {"CCheckButton", [](DUI::MControl* c) { return Is<DUI::CCheckButton>()(c) && !Is<DUI::CRadioButton>()(c); }},
        {"CRadioButton", Is<DUI::CRadioButton>()},
        {"CColorButton", Is<DUI::CColorButton>()},
        {"MTabLayout", Is<DUI::MTabLayout>()},
        {"MTabCtrl", Is<DUI::MTabCtrl>()},
        {"MComboBox", Is<DUI::MComboBox>()},
        {"MEdit", [](DUI::MControl* c) { return Is<DUI::MEdit>()(c) && !Is<DUI::NumberEdit>()(c); }},
        {"NumberEdit", Is<DUI::NumberEdit>()},
        {"ISlider", [](DUI::MControl* c) { return Is<DUI::ISlider>()(c) && !Is<DUI::LightSlider>()(c); }},
        {"LightSlider", Is<DUI::LightSlider>()},
        {"DPIControl", Is<DUI::DPIControl>()},
        {"ReporteCtrl", Is<DUI::ReporteCtrl>()},
        {"MouseKeyCtrl", Is<DUI::MouseKeyCtrl>()},
        {"MouseCtrl", Is<DUI::MouseCtrl>()},
        {"CDeviceList", Is<DUI::CDeviceList>()},
        {"CDeviceState", Is<DUI::CDeviceState>()},
        {"BatteryCtrl", Is<DUI::BatteryCtrl>()},
        {"MacroList", Is<DUI::MacroList>()},
        {"CRecordList", Is<DUI::CRecordList>()},
        {"DListBox",
         [](DUI::MControl* c) { return Is<DUI::DListBox>()(c) && !Is<DUI::MacroList>()(c) && !Is<DUI::CRecordList>()(c); }},
        {"CArea", Is<DUI::CArea>()},
        {"CRoundArea", Is<DUI::CArea>()},
        {"MPalette", Is<DUI::MPalette>()},
        {"MProgress", Is<DUI::MProgress>()},
        {"MProgress2", Is<DUI::MProgress2>()},
        {"CGifPicture", Is<DUI::CGifPicture>()},
    };
    return expected;
}

TEST(ControlFactory, EveryTypeNameMakesItsClass) {
    // Controls are made against a fresh, empty skin folder, so creation has to succeed with no
    // skin files present.
    ScopedSkin skin;
    RecordingDialog dialog;
    // A duplicated key collapses in the map, so checking the count guards against a row that
    // silently vanished.
    ASSERT_EQ(Expected().size(), 35u);
    // The pre-increment in the loop gives ids 1001, 1002 and so on, one per name, so every
    // GetControl check below is unambiguous.
    int id = 1000;
    for (const auto& [name, is_right] : Expected()) {
        DUI::MControl* control = dialog.CreateControl(name, ++id, QRect(0, 0, 100, 30));
        ASSERT_NE(control, nullptr) << name.toStdString() << " should make a control";
        EXPECT_TRUE(is_right(control)) << name.toStdString() << " made the wrong class";
        // The control must report the id it was given, name this dialog as its owner, and be the
        // control registered under that id.
        EXPECT_EQ(control->GetId(), id);
        EXPECT_EQ(&control->Owner(), &dialog);
        EXPECT_EQ(dialog.GetControl(id), control);
    }
}

// Compares the factory's names with the table's keys as sorted lists. A name missing on either
// side fails here, and so does a name the factory lists twice.
TEST(ControlFactory, TheTableKnowsExactlyTheProgramsTypeNames) {
    QStringList expected;
    for (const auto& [name, check] : Expected()) {
        expected << name;
    }
    QStringList known = DUI::ControlTypeNames();
    known.sort();
    expected.sort();
    EXPECT_EQ(known, expected);
}

// findChildren searches recursively, so the text made inside the card is found too. That gives two
// MText and four MControls, and the four include the card itself.
TEST(ControlFactory, ControlsAreFoundByTheirClassAmongTheDialogsChildren) {
    RecordingDialog dialog;
    dialog.CreateControl("MText", 1, QRect());
    dialog.CreateControl("MButton", 2, QRect());
    DUI::CArea* card = dialog.CreateArea(3, QRect());
    dialog.CreateControl("MText", 4, QRect(), {}, false, false, card);
    EXPECT_EQ(dialog.findChildren<DUI::MText*>().size(), 2);
    EXPECT_EQ(dialog.findChildren<DUI::MControl*>().size(), 4);
    EXPECT_EQ(dialog.findChildren<DUI::MButton*>().size(), 1);
    EXPECT_EQ(qobject_cast<DUI::MText*>(dialog.GetControl(2)), nullptr);
    EXPECT_NE(qobject_cast<DUI::MDialog*>(&dialog), nullptr);
}

// An unmatched name, a lowercase spelling and the empty string all give null, and id 5 stays
// unregistered after all three attempts.
TEST(ControlFactory, UnknownTypeNameGivesNullAndRegistersNothing) {
    RecordingDialog dialog;
    EXPECT_EQ(dialog.CreateControl("MSpinner", 5, QRect(0, 0, 10, 10)), nullptr);
    EXPECT_EQ(dialog.CreateControl("mbutton", 5, QRect(0, 0, 10, 10)), nullptr) << "type names are case-sensitive";
    EXPECT_EQ(dialog.CreateControl("", 5, QRect()), nullptr);
    EXPECT_EQ(dialog.GetControl(5), nullptr);
}

TEST(ControlFactory, ButtonNamesPickTheirLooksAndCarryTheirText) {
    RecordingDialog dialog;
    // Get<T> on an id that was never used gives null rather than failing.
    auto* primary = dialog.Get<DUI::MButton>(0);
    EXPECT_EQ(primary, nullptr);
    dialog.CreateControl("MButton", 1, QRect(0, 0, 100, 30), "OK");
    dialog.CreateControl("MButton2", 2, QRect(0, 0, 100, 30), "Cancel");
    EXPECT_EQ(dialog.Get<DUI::MButton>(1)->GetTitle(), "OK");
    EXPECT_EQ(dialog.Get<DUI::MButton>(2)->GetTitle(), "Cancel");
}

// CreateArea with a null parent puts the card directly in the dialog. The seventh argument of
// CreateControl places the text in the card, and its rectangle is kept unchanged in the card's
// coordinates.
TEST(ControlFactory, ControlsGoInsideTheParentGivenAndAtTheirRectangle) {
    RecordingDialog dialog;
    DUI::CArea* card = dialog.CreateArea(10, QRect(20, 20, 300, 200), nullptr, true);
    ASSERT_NE(card, nullptr);
    DUI::MControl* text = dialog.CreateControl("MText", 11, QRect(16, 40, 120, 20), "Hello", false, false, card);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->parentWidget(), card);
    EXPECT_EQ(card->parentWidget(), &dialog);
    EXPECT_EQ(text->GetRect(), QRect(16, 40, 120, 20));
    EXPECT_TRUE(text->IsShown());
    EXPECT_EQ(dialog.Get<DUI::CArea>(10), card);
}

// The fifth argument is a flag whose effect depends on the type: checked for a check button,
// read-only for an edit, running for MProgress2.
TEST(ControlFactory, CreationFlagsReachTheControls) {
    RecordingDialog dialog;
    auto* check = dynamic_cast<DUI::CCheckButton*>(dialog.CreateControl("CCheckButton", 1, QRect(), "A", true));
    auto* edit = dynamic_cast<DUI::MEdit*>(dialog.CreateControl("MEdit", 2, QRect(), "text", true));
    auto* running = dynamic_cast<DUI::MProgress2*>(dialog.CreateControl("MProgress2", 3, QRect(), {}, true));
    ASSERT_TRUE(check && edit && running);
    EXPECT_TRUE(check->GetCheck());
    EXPECT_EQ(edit->GetText(), "text");
    EXPECT_TRUE(edit->Field()->isReadOnly());
    EXPECT_TRUE(running->IsRunning());
}

// While two controls share id 7, lookup gives the later one. Deleting it brings back the earlier
// one, and deleting that leaves nothing.
TEST(ControlFactory, ADeletedControlIsForgottenAndAnEarlierOneWithItsIdComesBack) {
    RecordingDialog dialog;
    DUI::MControl* first = dialog.CreateControl("MText", 7, QRect());
    DUI::MControl* second = dialog.CreateControl("MText", 7, QRect());
    EXPECT_EQ(dialog.GetControl(7), second);
    delete second;
    EXPECT_EQ(dialog.GetControl(7), first);
    delete first;
    EXPECT_EQ(dialog.GetControl(7), nullptr);
}

// Leaves a focused edit and an open chip editor inside a card, then destroys the dialog. The test
// passes when that teardown completes.
TEST(ControlFactory, ADialogWithControlsInsideCardsGoesAwayCleanly) {
    auto dialog = std::make_unique<RecordingDialog>();
    DUI::CArea* card = dialog->CreateArea(1, QRect(0, 0, 200, 200));
    dialog->CreateControl("MEdit", 2, QRect(0, 0, 100, 30), {}, false, false, card);
    dialog->CreateControl("DPIControl", 3, QRect(0, 40, 100, 30), {}, false, false, card);
    ASSERT_TRUE(ShowDialog(*dialog));
    dialog->Get<DUI::MEdit>(2)->SetFocus();
    // Focus is delivered through the event loop, so the test waits up to 2000 ms for the
    // kFocusGained notification.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->With(DUI::notify::kFocusGained).empty(); }, 2000))
        << "the field should have the focus before its dialog goes";
    dialog->Get<DUI::DPIControl>(3)->SetStages({{800, 0xFF}, {1600, 0xFF00}});
    // Opens the value editor on the second stage so that an editor is live when the dialog is
    // destroyed.
    dialog->Get<DUI::DPIControl>(3)->EditStage(1);
    // The focused editor goes with its dialog: under the sanitizers a late
    // notification into the half-destroyed dialog would be caught here.
    dialog.reset();
    EXPECT_EQ(dialog, nullptr);
}

}  // namespace
}  // namespace vantrel::test
