#pragma once

// What the dialog tests share: texts from the shipped language files, an
// owner window that records the messages posted to it, and a watcher that
// acts on a dialog once it is shown (while its modal run waits).

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/language.h"
#include "support/test_support.h"
#include "support/when_shown.h"
#include "ui/dialogs/dialog_texts.h"
#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/mdialog.h"

namespace vantrel::test {

constexpr int kEnglish = 1033;
constexpr int kChinese = 2052;

// The texts of a shipped language file, as the main window hands them over.
inline DialogTexts ShippedTexts(int language_id) {
    auto language = std::make_shared<Language>(SourceDataDir(), language_id);
    return [language](int id) { return QString::fromStdString(language->Text(id)); };
}

// Points the library at the built skin when the build has drawn one, so
// grabs show the real pictures; without it the dialogs draw their panels.
inline void UseBuiltSkin() {
    const std::filesystem::path skin = std::filesystem::path(VANTREL_BUILD_BIN_DIR) / "skins" / "default";
    if (std::filesystem::exists(skin))
        DUI::Manager::Instance().SetSkinDir(skin);
}

struct PostedMessage {
    int message;
    DUI::WParam wparam;
    DUI::LParam lparam;
};

// A shown top-level window that dialogs are opened over; it keeps every
// window message delivered to it.
class RecordingOwner : public DUI::MDialog {
public:
    RecordingOwner() {
        Create(nullptr, QStringLiteral("TestOwner"), DUI::kStylePopup, 0, QRect(60, 40, 640, 480));
        show();
    }
    std::vector<PostedMessage> messages;

protected:
    DUI::LParam OnWindowMessage(int message, DUI::WParam wparam, DUI::LParam lparam) override {
        messages.push_back({message, wparam, lparam});
        return 0;
    }
};

// The title of control `id` of `dialog` (empty when it has none).
inline QString TitleOf(const DUI::MDialog& dialog, int id) {
    const DUI::MControl* control = dialog.GetControl(id);
    return control ? control->GetTitle() : QString();
}

// Every text and text button of `dialog` shows its whole text: one line
// within its width, or wrapped lines within its height.
inline void ExpectTextsFit(const DUI::MDialog& dialog) {
    for (const DUI::MControl* control : dialog.findChildren<DUI::MControl*>()) {
        const bool is_text = dynamic_cast<const DUI::MText*>(control) != nullptr;
        const bool is_button = dynamic_cast<const DUI::MButton*>(control) != nullptr &&
                               dynamic_cast<const DUI::CImageButton*>(control) == nullptr &&
                               dynamic_cast<const DUI::CColorButton*>(control) == nullptr;
        if ((!is_text && !is_button) || control->GetTitle().isEmpty() || !control->IsShown())
            continue;
        const QFontMetrics metrics(control->TextFont());
        const int padding = is_button ? 24 : 0;
        const int width = control->width() - padding;
        const bool one_line = metrics.horizontalAdvance(control->GetTitle()) <= width &&
                              metrics.height() <= control->height();
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, control->GetTitle());
        const bool fits_wrapped = is_text && wrapped.height() <= control->height();
        EXPECT_TRUE(one_line || fits_wrapped)
            << "control " << control->GetId() << " of " << dialog.Title().toStdString() << " cuts off \""
            << control->GetTitle().toStdString() << "\" (" << control->width() << " x " << control->height()
            << " px)";
    }
}

}  // namespace vantrel::test
