// The buttons page with each editor panel open fits its area in English and
// in Chinese: no text is cut off and no control leaves its parent. With
// VANTREL_PAGE_SHOTS naming a folder, each view is saved there as a picture.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cstdlib>

#include "keypage/key_page_fixture.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

constexpr int kChinese = 2052;
constexpr int kButtonPadding = 12;  // a text button keeps this much room on each side of its text

// The page as the window draws it, its background included.
void Shoot(QWidget& window, const QWidget& page, const QString& name) {
    const char* folder = std::getenv("VANTREL_PAGE_SHOTS");
    if (!folder || !*folder) return;
    const QRect area(page.mapTo(&window, QPoint(0, 0)), page.size());
    window.grab(area).save(QString::fromLocal8Bit(folder) + QStringLiteral("/page-") + name + QStringLiteral(".png"));
}

// Texts wider or taller than their control, and controls reaching out of
// their parent, among the page's visible controls.
std::vector<std::string> Misfits(const QWidget& page) {
    std::vector<std::string> found;
    for (DUI::MControl* control : ChildrenOf<DUI::MControl>(page)) {
        if (!control->isVisible()) continue;
        const QString text = control->GetTitle();
        const QRect rect = control->rect();
        const QFontMetrics metrics(control->TextFont());
        const std::string what = "control " + std::to_string(control->GetId()) + " \"" + text.toStdString() + "\"";
        if (dynamic_cast<DUI::MText*>(control) && !text.isEmpty()) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, rect.width(), 10000), Qt::TextWordWrap, text);
            if (needed.height() > rect.height() || needed.width() > rect.width()) found.push_back(what + " is cut off");
        } else if (dynamic_cast<DUI::MButton*>(control) && !dynamic_cast<DUI::CRadioButton*>(control) &&
                   !text.isEmpty()) {
            const int box = dynamic_cast<DUI::CCheckButton*>(control) ? 28 : 2 * kButtonPadding;
            if (metrics.horizontalAdvance(text) + box > rect.width()) found.push_back(what + " is too narrow");
        } else if (auto* kinds = dynamic_cast<DUI::ReporteCtrl*>(control)) {
            for (int index = 0; index < kinds->GetCount(); ++index) {
                if (kinds->ItemRect(index).width() < 60) found.push_back(what + " has a segment too narrow");
            }
        }
        const QWidget* parent = control->parentWidget();
        if (parent && parent != &page && !parent->rect().contains(control->geometry())) {
            found.push_back(what + " reaches out of its parent");
        }
        if (parent == &page && !page.rect().contains(control->geometry())) found.push_back(what + " leaves the page");
    }
    return found;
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
