// Every text of every view fits its control, in English and in Chinese.
// With VANTREL_GRAB_DIR set, each view is also saved there as a picture.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cstdlib>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

constexpr int kChinese = 2052;
constexpr int kButtonPadding = 12;  // a text button's text keeps this much room on its sides

void Grab(MainWindowFixture& f, const QString& name) {
    const char* folder = std::getenv("VANTREL_GRAB_DIR");
    if (!folder || !*folder) return;
    f.window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What does not fit: texts wider or taller than their control, and
// controls reaching out of their parent.
std::vector<std::string> Misfits(const DeviceMainDlg& window) {
    std::vector<std::string> found;
    for (DUI::MControl* control : ChildrenOf<DUI::MControl>(window)) {
        if (!control->isVisible()) continue;
        const QString text = control->GetTitle();
        const QRect rect = control->rect();
        const QFontMetrics metrics(control->TextFont());
        const std::string what = "control " + std::to_string(control->GetId()) + " \"" + text.toStdString() + "\"";
        if (dynamic_cast<DUI::MText*>(control) && !text.isEmpty()) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, rect.width(), 10000), Qt::TextWordWrap, text);
            if (needed.height() > rect.height() || needed.width() > rect.width()) found.push_back(what + " is cut off");
        } else if (dynamic_cast<DUI::MButton*>(control) && !dynamic_cast<DUI::CImageButton*>(control) &&
                   !dynamic_cast<DUI::CCheckButton*>(control) && !text.isEmpty()) {
            if (metrics.horizontalAdvance(text) + 2 * kButtonPadding > rect.width()) found.push_back(what + " is too narrow");
        }
        const QWidget* parent = control->parentWidget();
        if (parent && parent != &window && !parent->rect().contains(control->geometry())) {
            found.push_back(what + " reaches out of its parent");
        }
    }
    return found;
}

void CheckEveryView(MainWindowFixture& f, const QString& language) {
    const auto check = [&](const QString& view) {
        Grab(f, language + QLatin1Char('-') + view);
        for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << view.toStdString() << ": " << misfit;
    };
    f.window->SelectTab(MainFrame::kHomePosition);
    check(QStringLiteral("home"));
    for (int position = 1; position < 6; ++position) {
        f.window->SelectTab(position);
        check(QStringLiteral("tab%1").arg(position));
    }
    f.window->ShowSettings();
    check(QStringLiteral("settings"));
}

TEST(MainWindowLook, EveryTextFitsInEnglishAndInChinese) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    CheckEveryView(f, QStringLiteral("en"));
    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(list, nullptr);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(kChinese)));
    CheckEveryView(f, QStringLiteral("zh"));
}

TEST(MainWindowLook, TheFullPageStatesFitInBothLanguages) {
    MouseSetup mouse;
    mouse.mode = emu::LinkMode::kReceiver;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    ASSERT_TRUE(f.mouse->SetLink(false));
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().Screen() == view::Screen::ReceiverWithoutMouse; }));
    ASSERT_TRUE(f.Settle());
    Grab(f, QStringLiteral("en-receiver"));
    for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << misfit;
    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(kChinese)));
    f.window->SelectTab(MainFrame::kHomePosition);
    Grab(f, QStringLiteral("zh-receiver"));
    for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << misfit;

    f.mouse->Unplug();
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().Screen() == view::Screen::NoDevice; }));
    ASSERT_TRUE(f.Settle());
    Grab(f, QStringLiteral("zh-nomouse"));
    for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << misfit;
}

}  // namespace
}  // namespace vantrel::test
