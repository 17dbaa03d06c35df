/*
 * Shows a notification-area icon for a recorded window and turns clicks on it into window messages
 * posted to that window. Add records the window, callback message, identifier and cut tip, then
 * builds a QSystemTrayIcon only when the tray is available; Remove destroys it. The menu is built
 * once by SetMenu and outlives each icon, so every new icon picks it up. Clicks pass through
 * OnActivated and MouseMessageOf to PostWindowMessage.
 */
#include "ui/main/tray_icon.h"

#include <QAction>
#include <QMenu>

#include "ui/dui/mwindow.h"

namespace vantrel {

namespace {

// The mouse messages the window expects as lparam.
constexpr int kLeftButtonDown = 513;
constexpr int kLeftDoubleClick = 515;
constexpr int kRightButtonUp = 517;

// The mouse message a click on the icon stands for; 0 for none.
int MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger: return kLeftButtonDown;
        case QSystemTrayIcon::DoubleClick: return kLeftDoubleClick;
        case QSystemTrayIcon::Context: return kRightButtonUp;
        default: return 0;
    }
}

}  // namespace

TrayIcon::TrayIcon(std::optional<bool> available)
    : available_(available.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {}

TrayIcon::~TrayIcon() { Remove(); }

void TrayIcon::Add(const QIcon& icon, const QString& tip, DUI::MWindow& window, int callback_message, int id) {
    // Removing first means a second Add never leaves two icons, while menu_ and its callback stay.
    Remove();
    window_ = &window;
    callback_message_ = callback_message;
    id_ = id;
    tip_ = CutTip(tip);
    if (!available_) return;
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(tip_);
    if (menu_) icon_->setContextMenu(menu_.get());
    // The icon is the connection's context, so the connection ends when icon_ is reset; Remove in
    // the destructor resets icon_ before this object goes.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(reason); });
    icon_->show();
}

void TrayIcon::SetTip(const QString& tip) {
    tip_ = CutTip(tip);
    if (icon_) icon_->setToolTip(tip_);
}

int TrayIcon::Remove() {
    if (!icon_) return 1;
    icon_->hide();
    icon_.reset();
    return 1;
}

void TrayIcon::SetMenu(const QString& exit_text, std::function<void()> on_exit) {
    on_exit_ = std::move(on_exit);
    if (!menu_) {
        menu_ = std::make_unique<QMenu>();
        QAction* exit_action = menu_->addAction(exit_text);
        exit_action->setData(kExitCommand);
        // The command arrives like a posted window command, after the menu
        // has gone: ending the program from inside the menu's own signal
        // would pull the menu away under it.
        QObject::connect(exit_action, &QAction::triggered, menu_.get(), [this] {
            // on_exit_ is read when the item fires, so a later SetMenu's callback is the one
            // called; a destroyed window turns the QPointer null and nothing is invoked.
            if (window_ && on_exit_) QMetaObject::invokeMethod(window_, on_exit_, Qt::QueuedConnection);
        });
        if (icon_) icon_->setContextMenu(menu_.get());
    }
    menu_->actions().constFirst()->setText(exit_text);
}

QString TrayIcon::CutTip(const QString& tip) {
    if (tip.size() <= kMaxTipLength) return tip;
    qsizetype length = kMaxTipLength;
    // For example, a 200-unit tip whose unit at index 126 is a high surrogate keeps 126 units, not
    // 127.
    if (tip.at(length - 1).isHighSurrogate()) --length;
    return tip.left(length);
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    const int mouse_message = MouseMessageOf(reason);
    if (mouse_message == 0 || !window_) return;
    window_->PostWindowMessage(callback_message_, static_cast<DUI::WParam>(id_), mouse_message);
}

}  // namespace vantrel
