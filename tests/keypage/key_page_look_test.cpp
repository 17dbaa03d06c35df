// The buttons page with each editor panel open fits its area in English and
// in Chinese: no text is cut off and no control leaves its parent. With
// VANTREL_PAGE_SHOTS naming a folder, each view is saved there as a picture.

#include <gtest/gtest.h>

#include <cstdlib>

#include "keypage/key_page_fixture.h"
#include "support/misfits.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

constexpr int kChinese = 2052;

// The page as the window draws it, its background included.
void Shoot(QWidget& window, const QWidget& page, const QString& name) {
    const char* folder = std::getenv("VANTREL_PAGE_SHOTS");
    if (!folder || !*folder) return;
    const QRect area(page.mapTo(&window, QPoint(0, 0)), page.size());
    window.grab(area).save(QString::fromLocal8Bit(folder) + QStringLiteral("/page-") + name + QStringLiteral(".png"));
}

void CheckPanels(KeyPageFixture& f, const QString& language) {
    QWidget* page = f.Editor().Card()->parentWidget();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible()) << "the buttons page is shown";
    const auto check = [&](KeyFunctionKind kind, const QString& name) {
        f.ChooseKind(kind);
        ASSERT_EQ(f.Editor().ShownKind(), kind);
        Shoot(*f.window, *page, name + QLatin1Char('-') + language);
        for (const std::string& misfit : Misfits(*page)) ADD_FAILURE() << name.toStdString() << ": " << misfit;
    };
    f.ChooseButton(1);
    check(KeyFunctionKind::Keyboard, QStringLiteral("buttons"));
    check(KeyFunctionKind::Mouse, QStringLiteral("buttons-mouse"));
    check(KeyFunctionKind::Macro, QStringLiteral("buttons-macro"));
    check(KeyFunctionKind::Parametric, QStringLiteral("buttons-parametric"));
    check(KeyFunctionKind::Disabled, QStringLiteral("buttons-disabled"));
}

TEST(KeyPageLook, EveryPanelFitsInEnglishAndInChinese) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    CheckPanels(f, QStringLiteral("1033"));
    auto* languages = f.Control<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(languages, nullptr);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(languages->FindData(kChinese)));
    f.window->SelectTab(MainFrame::kButtonsPosition);
    CheckPanels(f, QStringLiteral("2052"));
}

}  // namespace
}  // namespace vantrel::test
