/*
 * A frameless Qt window with a message-style interface: creation from style bits, a modal run in a
 * nested event loop, timers kept by integer id, and integer messages posted as custom events.
 * OnInitDialog runs once, from Create or from the first show or modal run. Messages arrive through
 * event() at OnWindowMessage, and a close message or the frame's close button reaches OnClose,
 * which by default ends a modal run and hides. DestroyWindow only marks the object destroyed:
 * later messages are swallowed and FindWindows skips it, but the object lives until its owner
 * deletes it.
 */
#include "ui/dui/mwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>

namespace DUI {

QEvent::Type WindowMessageEvent::EventType() {
    // Registered once and kept in a function-local static, so every WindowMessageEvent and the
    // check in event() share the same type number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool CompositorPlacesWindows(const QString& platform_name) {
    // A prefix match, so any platform plug-in name that begins with it counts.
    return platform_name.startsWith(QLatin1String("wayland"));
}

bool CompositorPlacesWindows() { return CompositorPlacesWindows(QGuiApplication::platformName()); }

MWindow::MWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

MWindow::~MWindow() {
    // A modal run still waiting on this window must not return into a dead one.
    if (modal_loop_ != nullptr) {
        modal_loop_->exit(kIdCancel);
    }
}

bool MWindow::Create(MWindow* parent, const QString& title, std::uint32_t style, std::uint32_t ex_style,
                     const QRect& rect) {
    (void)ex_style;
    // A second Create on a live window fails; a window that was never created or has been
    // destroyed passes.
    if (created_ && !destroyed_) {
        return false;
    }
    // A destroyed window is made again with its controls as they were.
    created_ = true;
    destroyed_ = false;
    title_ = title;
    setWindowTitle(title);
    setObjectName(title);
    // A child needs both the style bit and a parent; kStyleChild without a parent still makes a
    // top-level window.
    if ((style & kStyleChild) != 0 && parent != nullptr) {
        setParent(parent, Qt::Widget);
    } else {
        // A top-level window keeps its owner only as a guarded pointer for KeepAboveOwner, not as
        // its Qt parent.
        owner_ = parent;
        setWindowFlags(parent != nullptr ? Qt::Tool | Qt::FramelessWindowHint : Qt::Window | Qt::FramelessWindowHint);
    }
    if (rect.isValid()) {
        setGeometry(rect);
    }
    EnsureInitialised();
    if ((style & kStyleVisible) != 0) {
        show();
    }
    return true;
}

int MWindow::ShowModal(int show_flag) {
    if (modal_loop_ != nullptr) {
        return -1;  // one modal run per window at a time
    }
    destroyed_ = false;
    // EndModal called from inside OnInitDialog sets end_requested_; the loop is then never
    // entered, and the window is hidden and returns the stored code at once.
    end_requested_ = false;
    modal_code_ = kIdCancel;
    EnsureInitialised();
    if (!end_requested_) {
        // Qt applies a modality change only when a window is next shown, so it is set only while
        // the window is hidden.
        if (owner_ != nullptr && !isVisible()) {
            setWindowModality(Qt::WindowModal);
        }
        if (show_flag != 0) {
            show();
            raise();
            activateWindow();
        }
        // The guard shows whether the window was deleted while the loop ran; in that case no
        // member may be touched, and the loop's own exit code is returned.
        QPointer<MWindow> alive(this);
        QEventLoop loop;
        modal_loop_ = &loop;
        const int code = loop.exec(QEventLoop::DialogExec);
        if (alive == nullptr) {
            return code;  // deleted during its own run
        }
        modal_loop_ = nullptr;
    }
    hide();
    setWindowModality(Qt::NonModal);
    // The code EndModal stored, or kIdCancel when nothing else was given.
    return modal_code_;
}

bool MWindow::IsModalRunning() const { return modal_loop_ != nullptr; }

void MWindow::EndModal(int code) {
    modal_code_ = code;
    end_requested_ = true;
    if (modal_loop_ != nullptr) {
        // Without a running loop the code is only stored, for ShowModal to return.
        modal_loop_->exit(code);
    }
}

void MWindow::CenterWindow() {
    // A child is centred in its parent's coordinates and a top-level window on the primary
    // screen's work area: a 400x300 window on a 1920x1040 area at 0,0 moves to 760,370.
    if (!isWindow()) {
        if (QWidget* parent = parentWidget()) {
            move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
        }
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void MWindow::DestroyWindow() {
    hide();
    // Stopping every timer first keeps OnTimer from firing on a destroyed window.
    for (auto& [id, timer] : timers_) {
        timer->stop();
    }
    timers_.clear();
    if (modal_loop_ != nullptr) {
        EndModal(kIdCancel);
    }
    destroyed_ = true;
}

void MWindow::SetTimer(int id, int period_ms) {
    // The timer already stored under this id is reused, so a second call restarts it with the new
    // period instead of adding another one; a negative period becomes 0.
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QBasicTimer>();
    }
    timer->start(period_ms < 0 ? 0 : period_ms, this);
}

void MWindow::KillTimer(int id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return;
    }
    found->second->stop();
    timers_.erase(found);
}

void MWindow::PostWindowMessage(int message, WParam wparam, LParam lparam) {
    // Qt takes ownership of the posted event and deletes it after delivering it through event().
    QCoreApplication::postEvent(this, new WindowMessageEvent(message, wparam, lparam));
}

std::vector<MWindow*> MWindow::FindWindows(const QString& title) {
    std::vector<MWindow*> found;
    // A window can be both a top-level widget and a descendant of another top level, so the check
    // keeps each window only once.
    const auto consider = [&](QWidget* widget) {
        auto* window = dynamic_cast<MWindow*>(widget);
        if (window != nullptr && !window->destroyed_ && window->title_ == title &&
            std::find(found.begin(), found.end(), window) == found.end()) {
            found.push_back(window);
        }
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        consider(top);
        for (QWidget* child : top->findChildren<QWidget*>()) {
            consider(child);
        }
    }
    return found;
}

void MWindow::OnTimer(int id) { (void)id; }

LParam MWindow::OnWindowMessage(int message, WParam wparam, LParam lparam) {
    (void)message, (void)wparam, (void)lparam;
    return 0;
}

bool MWindow::OnInitDialog() { return true; }

void MWindow::OnClose() {
    if (modal_loop_ != nullptr) {
        EndModal(kIdCancel);
    }
    hide();
}

void MWindow::EnsureInitialised() {
    if (initialised_) {
        return;
    }
    // The flag is set before OnInitDialog, so a show from inside OnInitDialog does not run it a
    // second time.
    initialised_ = true;
    OnInitDialog();
}

bool MWindow::event(QEvent* event) {
    if (event->type() == WindowMessageEvent::EventType()) {
        const auto* message = static_cast<WindowMessageEvent*>(event);
        // Messages to a destroyed window are still consumed here, so they never reach
        // QWidget::event.
        if (!destroyed_) {
            OnWindowMessage(message->message, message->wparam, message->lparam);
            if (message->message == kMessageClose) {
                OnClose();
            }
        }
        return true;
    }
    if (event->type() == QEvent::Show) {
        // A window shown directly with show() still gets OnInitDialog before it appears, and a
        // top-level one is tied to its owner.
        EnsureInitialised();
        KeepAboveOwner();
    }
    return QWidget::event(event);
}

void MWindow::KeepAboveOwner() {
    if (owner_ == nullptr || !isWindow()) {
        return;
    }
    QWindow* mine = windowHandle();
    QWidget* owner_window = owner_->window();
    QWindow* theirs = owner_window != nullptr ? owner_window->windowHandle() : nullptr;
    if (mine != nullptr && theirs != nullptr && mine != theirs) {
        // Making the owner's native window the transient parent asks the window system to keep
        // this one above it; this needs both native windows to exist, which is why it runs on each
        // show.
        mine->setTransientParent(theirs);
    }
}

void MWindow::timerEvent(QTimerEvent* event) {
    for (const auto& [id, timer] : timers_) {
        if (timer->timerId() == event->timerId()) {
            const int timer_id = id;  // OnTimer may kill or restart timers
            OnTimer(timer_id);
            return;
        }
    }
    // Timers are matched by Qt's timer id; an event from a timer not stored here goes on to
    // QWidget.
    QWidget::timerEvent(event);
}

void MWindow::closeEvent(QCloseEvent* event) {
    event->ignore();  // OnClose decides whether the window goes away
    OnClose();
}

}  // namespace DUI
