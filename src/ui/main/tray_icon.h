#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace DUI {
class MWindow;
}

namespace vantrel {

// The notification-area icon of the main window. While it is shown, a left
// click or double click posts the callback message to the window with lparam
// 513 or 515, a context request (right click) posts it with lparam 517, and
// wparam the icon's identifier; the window decides what to do. Its menu is
// the icon's own (QSystemTrayIcon::setContextMenu): a StatusNotifierItem
// tray shows only that menu and reports no right click at all.
//
// Where the desktop has no notification area the icon is never shown: Add
// still records the window and tip, but Shown stays false, so the window can
// tell that hiding itself would leave the user nothing to bring it back with.
class TrayIcon {
public:
    // Most characters a tip holds, in UTF-16 units.
    static constexpr int kMaxTipLength = 127;
    static constexpr int kExitCommand = 100;

    // `available`: whether the desktop has a notification area; by default
    // the platform's answer (QSystemTrayIcon::isSystemTrayAvailable).
    explicit TrayIcon(std::optional<bool> available = std::nullopt);
    ~TrayIcon();  // Remove()
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon with `tip` (cut to kMaxTipLength units) for `window`.
    // A second Add replaces the first icon.
    void Add(const QIcon& icon, const QString& tip, DUI::MWindow& window, int callback_message, int id);
    // Takes the icon away. Returns 1; once the icon is gone, further calls
    // change nothing.
    int Remove();
    bool Shown() const { return icon_ != nullptr; }
    bool Available() const { return available_; }
    // The tip as it was stored (already cut); empty before Add.
    const QString& Tip() const { return tip_; }
    // A new tip (cut as Add cuts it), shown at once when the icon is.
    void SetTip(const QString& tip);

    // The icon's one-item menu (command 100, `exit_text`); choosing the
    // item calls `on_exit` from the window's event queue, after the menu
    // has closed. A second call renames the item (a new language) and
    // takes the new callback. Kept across Remove and Add.
    void SetMenu(const QString& exit_text, std::function<void()> on_exit);
    // The menu (for tests); nullptr before SetMenu.
    QMenu* Menu() const { return menu_.get(); }

    // The shown icon, or nullptr (for tests).
    QSystemTrayIcon* Icon() const { return icon_.get(); }

    // A tip as the icon keeps it: at most kMaxTipLength UTF-16 units, never
    // ending in half of a surrogate pair.
    static QString CutTip(const QString& tip);

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    bool available_ = false;
    QPointer<DUI::MWindow> window_;
    int callback_message_ = 0;
    int id_ = 0;
    QString tip_;
    std::function<void()> on_exit_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace vantrel
