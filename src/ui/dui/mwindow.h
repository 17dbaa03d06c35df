#pragma once

#include <QBasicTimer>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;

namespace DUI {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// A window message posted to a window: the program's message numbers
// (1690 tray, 1692 update offer, 2022 reload texts, ...) travel as this event.
class WindowMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    WindowMessageEvent(int message, WParam wparam, LParam lparam)
        : QEvent(EventType()), message(message), wparam(wparam), lparam(lparam) {}
    const int message;
    const WParam wparam;
    const LParam lparam;
};

// Window styles the program passes to Create (the values it has always used).
constexpr std::uint32_t kStylePopup = 0x80000000u;
constexpr std::uint32_t kStyleVisible = 0x10000000u;
constexpr std::uint32_t kStyleClipSiblings = 0x04000000u;
constexpr std::uint32_t kStyleClipChildren = 0x02000000u;
constexpr std::uint32_t kStyleChild = 0x40000000u;

// True where the compositor places every top-level window itself and
// ignores the coordinates a program gives it (Wayland, by the name of the
// platform plug-in: "wayland", "wayland-egl"): a window moves and resizes
// only by asking the compositor, and pop-ups cannot be put at a point of
// the screen.
bool CompositorPlacesWindows(const QString& platform_name);
// The running application's platform.
bool CompositorPlacesWindows();

// Modal results.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// The message that asks a window to close (WM_CLOSE): after OnWindowMessage
// has seen it, the window's OnClose runs.
constexpr int kMessageClose = 16;

// A frameless skinned top-level (or child) window: its title names it (the
// main window closes pop-ups by title) while its caption is what the desktop
// shows, timers report by id, a modal run returns the code its DoOK or
// DoCancel gave.
class MWindow : public QWidget {
    Q_OBJECT
public:
    MWindow();
    ~MWindow() override;
    MWindow(const MWindow&) = delete;
    MWindow& operator=(const MWindow&) = delete;

    // Makes the window: `parent` may be null; kStyleChild places it inside
    // the parent, anything else makes a frameless top-level window (a tool
    // window above `parent` when there is one). The title becomes the
    // window title and the object name. OnInitDialog runs before Create
    // returns (controls exist from then on); kStyleVisible shows the window.
    // Returns false when it exists already (a destroyed window may be made
    // again; its controls stay as they were). A top-level window is owned by
    // its C++ owner only; a child window also by its Qt parent.
    bool Create(MWindow* parent, const QString& title, std::uint32_t style, std::uint32_t ex_style, const QRect& rect);
    // Shows the window (unless `show` is 0) and runs a nested event loop
    // until EndModal; returns its code. Runs OnInitDialog first when the
    // window has not been initialised.
    int ShowModal(int show = 1);
    bool IsModalRunning() const;
    void EndModal(int code);
    void CenterWindow();
    // Hides the window, ends a modal run with kIdCancel, and marks it
    // destroyed; the C++ owner releases the object.
    void DestroyWindow();
    bool IsDestroyed() const { return destroyed_; }
    QWidget* GetSafeHwnd() { return this; }
    // The name the program finds the window by (FindWindows).
    const QString& Title() const { return title_; }
    // What the desktop shows for the window (task bar, window switcher): a
    // title a person reads, the Title until one is given.
    void SetCaption(const QString& caption) { setWindowTitle(caption.isEmpty() ? title_ : caption); }

    void SetTimer(int id, int period_ms);
    void KillTimer(int id);
    void SetIcon(const QIcon& icon) { setWindowIcon(icon); }

    // Queues a window message for this window's thread (any thread may call).
    void PostWindowMessage(int message, WParam wparam = 0, LParam lparam = 0);
    // Delivers a window message at once (its thread only).
    LParam SendWindowMessage(int message, WParam wparam = 0, LParam lparam = 0) {
        return OnWindowMessage(message, wparam, lparam);
    }

    // Every live, not destroyed window with this title (the main window finds
    // its pop-ups this way).
    static std::vector<MWindow*> FindWindows(const QString& title);

protected:
    virtual void OnTimer(int id);
    // Delivered window messages; the default handles nothing and returns 0.
    virtual LParam OnWindowMessage(int message, WParam wparam, LParam lparam);
    // Runs once before the first show or modal run.
    virtual bool OnInitDialog();
    // The window is asked to close (close button of the frame, or a WM_CLOSE
    // from the main window): by default it ends a modal run with kIdCancel
    // and hides.
    virtual void OnClose();
    bool Initialised() const { return initialised_; }
    void EnsureInitialised();

    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString title_;
    void KeepAboveOwner();

    std::map<int, std::unique_ptr<QBasicTimer>> timers_;
    QPointer<QEventLoop> modal_loop_;
    QPointer<MWindow> owner_;  // the window a top-level one stays above
    int modal_code_ = kIdCancel;
    bool initialised_ = false;
    bool destroyed_ = false;
    bool created_ = false;
    bool end_requested_ = false;  // EndModal came before the loop started
};

}  // namespace DUI
