// The page's layout in its 700 x 600 area: every control inside its card,
// no two overlapping, every text fitting its control, in English and in
// Chinese; and the cards a model does not have are hidden.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <cstdlib>

#include "pages/dpi_page_test_support.h"
#include "pages/page_test_host.h"

namespace vantrel::test {
namespace {

// Language id passed to SetCurrent to switch the page's texts; English comes from
// Language::kEnglish.
constexpr int kChinese = 2052;

// Room a control keeps beside its text: the check mark or radio dot and its
// gap, or a button's padding.
int TextAllowance(const DUI::MControl& control) {
    // The first matching type wins, so a control that is several of these gets the earlier
    // allowance; any other control measures its text against its full width.
    if (dynamic_cast<const DUI::CCheckButton*>(&control)) return 24;
    if (dynamic_cast<const DUI::CArea*>(&control)) return 32;
    if (dynamic_cast<const DUI::MButton*>(&control)) return 16;
    return 0;
}

// Only the debounce hint is measured with word wrap; every other title must fit on one line.
bool MultiLine(const DUI::MControl& control) { return control.GetId() == dpi_static_id::kDebounceHint; }

std::string Describe(const DUI::MControl& control) {
    return "control " + std::to_string(control.GetId()) + " \"" + control.GetTitle().toStdString() + "\"";
}

// isVisibleTo(area) judges visibility relative to the page area, so the checks work whether or not
// the top window is shown, and controls inside a hidden card are left out.
std::vector<DUI::MControl*> ShownControls(QWidget* area) {
    std::vector<DUI::MControl*> shown;
    // MControl has no meta-object of its own, so the search goes by QWidget.
    for (QWidget* widget : area->findChildren<QWidget*>()) {
        auto* control = dynamic_cast<DUI::MControl*>(widget);
        if (control && control->isVisibleTo(area)) shown.push_back(control);
    }
    return shown;
}

// Controls with an empty title are skipped, since they have no text to fit.
void ExpectTextsFit(QWidget* area) {
    for (const DUI::MControl* control : ShownControls(area)) {
        const QString title = control->GetTitle();
        if (title.isEmpty()) continue;
        const QFontMetrics metrics(control->TextFont());
        // For example, a check button 200 px wide leaves 176 px for its title.
        const int room = control->width() - TextAllowance(*control);
        if (MultiLine(*control)) {
            // The 10000 px tall box keeps height from limiting the wrap, so the returned height is
            // what the wrapped text needs.
            const QRect needed = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, title);
            EXPECT_LE(needed.height(), control->height()) << Describe(*control) << " is cut off below";
        } else {
            EXPECT_LE(metrics.horizontalAdvance(title), room) << Describe(*control) << " is cut off";
            EXPECT_LE(metrics.height(), control->height()) << Describe(*control) << " is too low for its text";
        }
    }
}

// Both checks run only on shown controls, so hidden cards cannot cause failures.
void ExpectNothingOverlaps(QWidget* area) {
    const std::vector<DUI::MControl*> shown = ShownControls(area);
    for (const DUI::MControl* control : shown) {
        // geometry() is in the parent's coordinates and rect() starts at 0,0, so containment
        // compares them in the same space.
        const QRect parent_rect = control->parentWidget()->rect();
        EXPECT_TRUE(parent_rect.contains(control->geometry()))
            << Describe(*control) << " sticks out of its card or the page";
        for (const DUI::MControl* other : shown) {
            // Only siblings are compared, because controls under different parents have geometries
            // in different coordinate systems; each pair is checked in both orders.
            if (other == control || other->parentWidget() != control->parentWidget()) continue;
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << Describe(*control) << " overlaps " << Describe(*other);
        }
    }
}

class DpiPageLook : public ::testing::Test {
protected:
    // Every test starts with the page built and the emulated mouse's answers applied.
    void SetUp() override { ASSERT_TRUE(host.StartAndSettle()) << "the emulated mouse never answered"; }

    // Setting the language alone does not change the page; ReloadTexts makes it take up the new
    // texts.
    void SwitchLanguage(int language) {
        host.Texts().SetCurrent(language);
        host.Page().ReloadTexts();
    }

    // VANTREL_PAGE_SHOTS=<folder> keeps a picture of the page to look at.
    void Keep(const char* name) {
        const char* folder = std::getenv("VANTREL_PAGE_SHOTS");
        // With the variable unset or empty, no picture is written.
        if (folder == nullptr || *folder == '\0') return;
        host.PageArea()->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }

    PageTestHost host;
};

TEST_F(DpiPageLook, EveryEnglishTextFitsItsControl) {
    ExpectTextsFit(host.PageArea());
    Keep("dpi_page_en");
}

TEST_F(DpiPageLook, EveryChineseTextFitsItsControl) {
    SwitchLanguage(kChinese);
    // The Reset title proves the switch took effect before the sizes are measured.
    EXPECT_EQ(host.Control<DUI::MButton>(dpi_id::kReset)->GetTitle(), QString::fromUtf8("重置"));
    ExpectTextsFit(host.PageArea());
    Keep("dpi_page_zh");
}

TEST_F(DpiPageLook, NoControlOverlapsAnotherOrLeavesItsCard) {
    ExpectNothingOverlaps(host.PageArea());
    // childrenRect is the union of the children's geometries; it must lie inside the area's own
    // rectangle.
    EXPECT_TRUE(QRect(QPoint(0, 0), host.PageArea()->size()).contains(host.PageArea()->childrenRect()))
        << "the page fits its area";
}

TEST_F(DpiPageLook, TheLayoutFollowsAWiderAndTallerArea) {
    const QRect wide(0, 0, 1026, 648);
    // The widget is resized and the page is told the new size through UISize so it lays out again
    // before the checks.
    host.PageArea()->resize(wide.size());
    host.Page().UISize(wide);
    ExpectNothingOverlaps(host.PageArea());
    ExpectTextsFit(host.PageArea());
    // The card is reached as the parent of one of its check buttons.
    const auto* power = host.Control<DUI::CCheckButton>(dpi_id::kLightOffMoving)->parentWidget();
    EXPECT_EQ(power->width(), wide.width()) << "the cards span the area";
    SwitchLanguage(kChinese);
    ExpectTextsFit(host.PageArea());
    Keep("dpi_page_wide_zh");
}

TEST_F(DpiPageLook, ReloadingTextsSwitchesTheUnitsOfTheLists) {
    SwitchLanguage(kChinese);
    auto* sleep = host.Control<DUI::MComboBox>(dpi_id::kSleepTime);
    // Item 3 of the sleep list shows its unit in the current language, and switching back to
    // English changes it again.
    EXPECT_EQ(sleep->GetItemText(3), QString::fromUtf8("10 分钟"));
    SwitchLanguage(Language::kEnglish);
    EXPECT_EQ(sleep->GetItemText(3), QStringLiteral("10 min"));
}

TEST_F(DpiPageLook, AModelWithoutLiftOffAndSensorOptionsHidesTheirCards) {
    Descriptor descriptor = host.Session().CurrentDescriptor();
    ASSERT_TRUE(descriptor.show_lod);
    EXPECT_TRUE(host.Control<DUI::CRadioButton>(dpi_id::kLiftoffLow)->isVisibleTo(host.PageArea()));
    // Both flags are cleared together; the debounce field checked below must stay visible.
    descriptor.show_lod = false;
    descriptor.show_sensor = false;
    host.Page().ApplyDescriptor(descriptor);
    EXPECT_FALSE(host.Control<DUI::CRadioButton>(dpi_id::kLiftoffLow)->isVisibleTo(host.PageArea()));
    EXPECT_FALSE(host.Control<DUI::CCheckButton>(dpi_id::kSensorFirst)->isVisibleTo(host.PageArea()));
    EXPECT_TRUE(host.Control<DUI::NumberEdit>(dpi_id::kDebounce)->isVisibleTo(host.PageArea()));
    ExpectNothingOverlaps(host.PageArea());
    ExpectTextsFit(host.PageArea());
    Keep("dpi_page_without_options");

    // Turning lift-off back on alone brings its card back, including the high radio button.
    descriptor.show_lod = true;
    host.Page().ApplyDescriptor(descriptor);
    EXPECT_TRUE(host.Control<DUI::CRadioButton>(dpi_id::kLiftoffHigh)->isVisibleTo(host.PageArea()));
}

}  // namespace
}  // namespace vantrel::test
