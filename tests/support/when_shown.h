#pragma once

// Reaching a modal window from a test: the window runs its own loop, so a
// timer looks for it by its title and acts on it once it is shown.

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>

#include "ui/dui/mdialog.h"
#include "ui/dui/mwindow.h"

namespace vantrel::test {

// The shown dialog with `title`, or null.
inline DUI::MDialog* ShownDialog(const QString& title) {
    for (DUI::MWindow* window : DUI::MWindow::FindWindows(title)) {
        if (window->isVisible())
            return dynamic_cast<DUI::MDialog*>(window);
    }
    return nullptr;
}

// Runs `action` on the dialog titled `title` as soon as it is shown. A
// dialog still open 5 s later is closed, so a broken test fails instead of
// waiting for ever in a modal run.
class WhenShown {
public:
    WhenShown(QString title, std::function<void(DUI::MDialog&)> action)
        : title_(std::move(title)), action_(std::move(action)) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    bool Ran() const { return ran_; }
    bool TimedOut() const { return timed_out_; }

private:
    void Poll() {
        DUI::MDialog* dialog = ShownDialog(title_);
        if (dialog && !ran_) {
            ran_ = true;
            action_(*dialog);
            return;
        }
        if (dialog && clock_.elapsed() > 5000) {
            timed_out_ = true;
            dialog->close();
        }
    }

    QString title_;
    std::function<void(DUI::MDialog&)> action_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool ran_ = false;
    bool timed_out_ = false;
};

}  // namespace vantrel::test
