#pragma once

// A dialog that writes down every notification its controls send, and the
// helpers the library's tests share.

#include <QApplication>
#include <QTest>
#include <vector>

#include "support/test_support.h"
#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/mdialog.h"

namespace vantrel::test {

struct Notification {
    int control_id;
    int code;
    DUI::WParam wparam;
    DUI::LParam lparam;
};

class RecordingDialog : public DUI::MDialog {
public:
    std::vector<Notification> heard;

    // The notifications with `code` only.
    std::vector<Notification> With(int code) const {
        std::vector<Notification> found;
        for (const Notification& n : heard) {
            if (n.code == code) {
                found.push_back(n);
            }
        }
        return found;
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Notification& n : heard) {
            codes.push_back(n.code);
        }
        return codes;
    }

protected:
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override {
        heard.push_back(Notification{control_id, code, wparam, lparam});
    }
};

// A shown, active 800 x 600 dialog whose skin folder is `skin` (empty: none).
inline bool ShowDialog(RecordingDialog& dialog, const QString& title = QStringLiteral("TestDlg")) {
    if (!dialog.Create(nullptr, title, 0, 0, QRect(100, 100, 800, 600))) {
        return false;
    }
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowExposed(&dialog) && QTest::qWaitForWindowActive(&dialog);
}

// Points the library at a fresh, empty skin folder for the life of the object.
class ScopedSkin {
public:
    ScopedSkin() { DUI::Manager::Instance().SetSkinDir(dir_.path()); }
    ~ScopedSkin() { DUI::Manager::Instance().SetSkinDir(std::filesystem::path()); }
    ScopedSkin(const ScopedSkin&) = delete;
    ScopedSkin& operator=(const ScopedSkin&) = delete;
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace vantrel::test
