// How the macro page looks with a recorded macro, its insert menu and the
// key edit dialog, in English and in Chinese: every text fits its control
// and no two controls of a card overlap. With VANTREL_PAGE_SHOTS naming a
// folder, each is also saved there as a picture.

#include <QFontMetrics>
#include <cstdlib>

#include "macropage/macro_page_fixture.h"
#include "ui/dialogs/record_edit_dlg.h"
#include "ui/main/macro_menus.h"

namespace vantrel::test {
namespace {

// Language ids as the item data of the language combo box; SwitchLanguage finds its item by this
// data.
constexpr int kChinese = 2052;
constexpr int kEnglish = 1033;

// Saves a PNG only when VANTREL_PAGE_SHOTS is set and non-empty. The file name joins the name and
// the language id, for example page-macros-1033.png.
void Shot(QWidget& widget, const QString& name, int language) {
    const char* folder = std::getenv("VANTREL_PAGE_SHOTS");
    if (!folder || !*folder) return;
    widget.grab().save(QStringLiteral("%1/%2-%3.png").arg(QString::fromLocal8Bit(folder), name).arg(language));
}

std::string Describe(const DUI::MControl& control) {
    return "control " + std::to_string(control.GetId()) + " \"" + control.GetTitle().toStdString() + "\"";
}

// Room a control keeps beside its text: a radio's dot, a button's padding.
int TextAllowance(const DUI::MControl& control) {
    // The checks run in this order and the first match wins, so a class passing more than one cast
    // gets the earlier allowance.
    if (dynamic_cast<const DUI::CCheckButton*>(&control)) return 28;
    if (dynamic_cast<const DUI::CArea*>(&control)) return 32;
    if (dynamic_cast<const DUI::MButton*>(&control)) return 24;
    return 0;
}

// Only controls visible relative to top are kept, so controls hidden in the current state never
// fail the checks.
std::vector<DUI::MControl*> ShownControls(QWidget& top) {
    std::vector<DUI::MControl*> shown;
    for (DUI::MControl* control : ChildrenOf<DUI::MControl>(top)) {
        if (control->isVisibleTo(&top)) shown.push_back(control);
    }
    return shown;
}

void ExpectTextsFit(QWidget& top) {
    for (const DUI::MControl* control : ShownControls(top)) {
        const QString title = control->GetTitle();
        // Untitled controls and list boxes are skipped; a list box's title is not laid out like a
        // label's.
        if (title.isEmpty() || dynamic_cast<const DUI::DListBox*>(control)) continue;
        const QFontMetrics metrics(control->TextFont());
        const int room = control->width() - TextAllowance(*control);
        // The title is wrapped at the room left after the allowance, inside a 10000-pixel-tall box
        // so that height never limits it. For example, a 120-wide button leaves 96 pixels, and its
        // wrapped height must then fit the control's height.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, title);
        EXPECT_LE(needed.height(), control->height()) << Describe(*control) << " is cut off below";
        EXPECT_LE(needed.width(), room) << Describe(*control) << " is cut off at the side";
    }
}

void ExpectNothingOverlaps(QWidget& top) {
    const std::vector<DUI::MControl*> shown = ShownControls(top);
    for (const DUI::MControl* control : shown) {
        // A control whose parent is not top sits on a card; geometry() is in parent coordinates
        // and rect() starts at 0,0, so the two compare in the same frame.
        if (control->parentWidget() != &top) {
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << Describe(*control) << " sticks out of its card";
        }
        for (const DUI::MControl* other : shown) {
            // Only siblings are compared, so a card never counts as overlapping the controls it
            // contains. Each pair is checked from both sides.
            if (other == control || other->parentWidget() != control->parentWidget()) continue;
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << Describe(*control) << " overlaps " << Describe(*other);
        }
    }
}

class MacroPageLook : public MacroPageTest {
protected:
    // Clicking the combo with the index of the item whose data is the language selects that
    // language; the ASSERT confirms that the language object switched.
    void SwitchLanguage(int language) {
        auto* languages = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
        ASSERT_NE(languages, nullptr);
        f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(languages->FindData(language)));
        ASSERT_EQ(f.language.Current(), language);
    }

    // A macro recorded from the keyboard, with a click inserted after it.
    void RecordSample() {
        // Two new macros and a copy give three list items; selecting index 1 makes the recording
        // go into the second macro.
        NewMacro();
        NewMacro();
        Page().CopyMacro();
        Page().SelectMacro(1);
        ClickControl(macro_id::kDelayFixed);
        ClickControl(macro_id::kRecord);
        Press(Qt::Key_Control);
        Tap(Qt::Key_C);
        Release(Qt::Key_Control);
        Tap(Qt::Key_F5);
        // Recording with the fixed delay, then inserting a left click's four rows, gives the 16
        // rows the test expects.
        ClickControl(macro_id::kRecord);
        Page().RunInsertMenu(insert_menu::kLeftClick);
        Page().Records()->SetCurSel(8);
        // SetCurSel alone moves the selection; the list's click notification then makes the page
        // react as it would to a user's click on row 8.
        f.Click(macro_id::kRecordList, 8);
    }

    void CheckPage(int language) {
        QWidget* area = f.window->Get<DUI::CArea>(static_id::kMacroArea);
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(area->isVisible()) << "the macro page is shown";
        ExpectTextsFit(*area);
        ExpectNothingOverlaps(*area);
        Shot(*area, QStringLiteral("page-macros"), language);
        // The page is checked again while recording, where only text fit is measured. Recording is
        // then stopped so the next language starts from the idle page.
        ClickControl(macro_id::kRecord);
        ASSERT_TRUE(Page().Recording());
        ExpectTextsFit(*area);
        Shot(*area, QStringLiteral("page-macros-recording"), language);
        ClickControl(macro_id::kRecord);
        EXPECT_FALSE(Page().Recording());
    }

    void CheckInsertMenu(int language) {
        // The lambda checks and closes the menu once a window with the menu's title appears; Ran()
        // afterwards proves that it did appear.
        WhenShown look(QString::fromLatin1(MenuWindow::kTitle), [language](DUI::MDialog& menu) {
            ExpectTextsFit(menu);
            ExpectNothingOverlaps(menu);
            Shot(menu, QStringLiteral("menu-insert"), language);
            menu.close();
        });
        QWidget* insert = Control<DUI::MControl>(macro_id::kInsert);
        // Opens the menu 4 pixels below the insert button's bottom-left corner, in global
        // coordinates.
        Page().OpenInsertMenu(insert->mapToGlobal(QPoint(0, insert->height() + 4)));
        EXPECT_TRUE(look.Ran()) << "the insert menu was shown";
    }

    void CheckKeyDialog(int language) {
        WhenShown look(QString::fromLatin1(RecordEditDlg::kTitle), [language](DUI::MDialog& dialog) {
            // PageUp is sent first, so the dialog's field holds a captured key name when its fit
            // is measured.
            QTest::keyClick(&dialog, Qt::Key_PageUp);
            ExpectTextsFit(dialog);
            ExpectNothingOverlaps(dialog);
            Shot(dialog, QStringLiteral("dialog-recordedit"), language);
            dialog.close();
        });
        Page().RunInsertMenu(insert_menu::kKey);
        EXPECT_TRUE(look.Ran()) << "the key edit dialog was shown";
    }
};

TEST_F(MacroPageLook, ThePageItsMenuAndTheKeyDialogFitInEnglishAndChinese) {
    RecordSample();
    ASSERT_EQ(Page().Records()->GetItemCount(), 16);
    // The same sample is checked in each language in turn, English first.
    for (int language : {kEnglish, kChinese}) {
        SwitchLanguage(language);
        CheckPage(language);
        CheckInsertMenu(language);
        CheckKeyDialog(language);
    }
}

}  // namespace
}  // namespace vantrel::test
