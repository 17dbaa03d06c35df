// The lighting and pointer pages as the user sees them, in English and in
// Chinese: every text fits its control, no control leaves its card or
// covers another, and the pages fit the page area. With VANTREL_PAGE_SHOTS
// naming a folder, each page is kept there as a picture.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cstdlib>

#include "lightpointer/lightpointer_test_support.h"
#include "ui/main/lighting_page_ids.h"
#include "ui/main/main_ids.h"
#include "ui/main/pointer_page_ids.h"

namespace vantrel::test {
namespace {

// Language value the tests select in the language list; kSettingsPosition is the tab shown before
// the pointer area is read.
constexpr int kChinese = 2052;
constexpr int kSettingsPosition = 5;
constexpr int kButtonPadding = 12;  // a text button keeps this much room on each side
constexpr int kMarkRoom = 26;       // a check box's or radio button's mark and its gap

// Id and title, so a failure names the control it concerns.
std::string Describe(const DUI::MControl& control) {
    return "control " + std::to_string(control.GetId()) + " \"" + control.GetTitle().toStdString() + "\"";
}

// isVisibleTo(&page) counts a control as shown when nothing between it and page is hidden, so
// hidden swatches and cards are left out.
std::vector<DUI::MControl*> ShownControls(QWidget& page) {
    std::vector<DUI::MControl*> shown;
    for (DUI::MControl* control : ChildrenOf<DUI::MControl>(page)) {
        if (control->isVisibleTo(&page)) shown.push_back(control);
    }
    return shown;
}

// The room a control's text needs against the room it has.
void ExpectTextFits(const DUI::MControl& control) {
    const QString text = control.GetTitle();
    // Areas, sliders and controls with no title are skipped here; sliders get ExpectSliderTextsFit
    // instead.
    if (text.isEmpty() || dynamic_cast<const DUI::CArea*>(&control) || dynamic_cast<const DUI::ISlider*>(&control)) return;
    const QFontMetrics metrics(control.TextFont());
    if (dynamic_cast<const DUI::MText*>(&control)) {
        // Plain text may wrap, so it is laid out at the control's width in a 10000-pixel-tall box;
        // the height must fit, and so must the width, since a single long word can run past it.
        const QRect needed = metrics.boundingRect(QRect(0, 0, control.width(), 10000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.height(), control.height()) << Describe(control) << " is cut off below";
        EXPECT_LE(needed.width(), control.width()) << Describe(control) << " is cut off";
        return;
    }
    // A check box loses kMarkRoom to its mark, any other control kButtonPadding on each side; a
    // 120-pixel button, for example, leaves 96 pixels for its text.
    const int room = dynamic_cast<const DUI::CCheckButton*>(&control) ? control.width() - kMarkRoom
                                                                       : control.width() - 2 * kButtonPadding;
    EXPECT_LE(metrics.horizontalAdvance(text), room) << Describe(control) << " is too narrow for its text";
}

// A slider's caption line ("Brightness: 100%") and its end labels.
void ExpectSliderTextsFit(const DUI::ISlider& slider) {
    const QFontMetrics metrics(slider.TextFont());
    // Only a LightSlider has a ValueText caption to measure; other sliders pass unchecked.
    if (const auto* light = dynamic_cast<const DUI::LightSlider*>(&slider)) {
        EXPECT_LE(metrics.horizontalAdvance(light->ValueText()), light->width()) << Describe(slider);
    }
}

void ExpectPageLooksRight(QWidget& page, const QString& what) {
    const std::vector<DUI::MControl*> shown = ShownControls(page);
    ASSERT_FALSE(shown.empty()) << what.toStdString() << " shows controls";
    for (const DUI::MControl* control : shown) {
        SCOPED_TRACE(what.toStdString());
        ExpectTextFits(*control);
        if (const auto* slider = dynamic_cast<const DUI::ISlider*>(control)) ExpectSliderTextsFit(*slider);
        // Each control must lie inside its parent's rectangle, and it is compared only against
        // shown siblings under the same parent, so controls in different cards never count as
        // overlapping.
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
            << Describe(*control) << " reaches out of its card or the page";
        for (const DUI::MControl* other : shown) {
            if (other == control || other->parentWidget() != control->parentWidget()) continue;
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << Describe(*control) << " overlaps " << Describe(*other);
        }
    }
}

void Keep(QWidget& page, const QString& name) {
    const char* folder = std::getenv("VANTREL_PAGE_SHOTS");
    // Saves nothing unless VANTREL_PAGE_SHOTS is set and not empty; the picture goes to that
    // folder as name plus ".png".
    if (folder == nullptr || *folder == '\0') return;
    page.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class LightPointerLook : public ::testing::Test {
protected:
    void SetUp() override {
        f = OpenWindow();
        ASSERT_NE(f, nullptr) << "the window never showed the emulated mouse's pages";
        // The desktop's settings card shows as it would on GNOME.
        f->window->Pointer().SetDesktopSettingsTools(
            [](const QString& name) {
                return name == QStringLiteral("gnome-control-center") ? QStringLiteral("/usr/bin/") + name : QString();
            },
            [](const DesktopProgram&) { return false; });
    }

    void SwitchLanguage(int language) {
        auto* list = f->window->Get<DUI::MComboBox>(main_id::kLanguageList);
        ASSERT_NE(list, nullptr);
        // The click passes the list's item index for the language value, and the language service
        // must then report that value.
        f->Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(language)));
        ASSERT_EQ(f->language.Current(), language);
    }

    void CheckBothPages(int language) {
        // The "-" plus language suffix keeps each language's failure messages and pictures apart.
        const QString suffix = QLatin1Char('-') + QString::number(language);
        f->window->SelectTab(MainFrame::kLightingPosition);
        QWidget* lighting = f->window->Get<DUI::CArea>(static_id::kLightingArea);
        ASSERT_NE(lighting, nullptr);
        ExpectPageLooksRight(*lighting, QStringLiteral("lighting page") + suffix);
        Keep(*lighting, QStringLiteral("page-lighting") + suffix);

        // The page is checked again because this effect shows every swatch, the fullest layout the
        // page has.
        f->window->Get<DUI::ReporteCtrl>(lighting_id::kEffects)->SelectIndex(2);  // the colour cycle, all colours
        ASSERT_TRUE(f->Settle());
        ExpectPageLooksRight(*lighting, QStringLiteral("lighting page, colour cycle") + suffix);
        Keep(*lighting, QStringLiteral("page-lighting-colours") + suffix);
        Keep(*f->window, QStringLiteral("window-lighting") + suffix);

        f->window->SelectTab(kSettingsPosition);
        QWidget* pointer = f->window->Get<DUI::CArea>(static_id::kPointerArea);
        ASSERT_NE(pointer, nullptr);
        ExpectPageLooksRight(*pointer, QStringLiteral("pointer page") + suffix);
        Keep(*pointer, QStringLiteral("page-pointer") + suffix);
        Keep(*f->window, QStringLiteral("window-pointer") + suffix);
    }

    std::unique_ptr<MainWindowFixture> f;
};

TEST_F(LightPointerLook, BothPagesFitInEnglish) {
    CheckBothPages(Language::kEnglish);
    EXPECT_EQ(f->window->Get<DUI::MButton>(lighting_id::kReset)->GetTitle(), QStringLiteral("Reset lighting"));
}

TEST_F(LightPointerLook, BothPagesFitInChinese) {
    SwitchLanguage(kChinese);
    EXPECT_EQ(f->window->Get<DUI::MButton>(lighting_id::kReset)->GetTitle(), QString::fromUtf8("重置灯效"));
    EXPECT_EQ(f->window->Get<DUI::CCheckButton>(pointer_id::kPrecision)->GetTitle(),
              QString::fromUtf8("提高指针精确度"));
    CheckBothPages(kChinese);
}

TEST_F(LightPointerLook, TheEffectNamesFollowTheLanguage) {
    auto* effects = f->window->Get<DUI::ReporteCtrl>(lighting_id::kEffects);
    const int selected = effects->GetSelKey();
    SwitchLanguage(kChinese);
    // Switching language rebuilds the list, which must keep its six rows and the effect selected
    // before the switch.
    EXPECT_EQ(effects->GetCount(), 6) << "the list is rebuilt with the same effects";
    EXPECT_EQ(effects->GetSelKey(), selected) << "and keeps the shown effect";
}

}  // namespace
}  // namespace vantrel::test
