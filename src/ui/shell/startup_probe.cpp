/*
 * Follows the main window through an event filter: the first Show and the first Paint are marked
 * on the shared timeline, and once the paint has gone out a 20 ms timer polls the window's session
 * until a device is connected and the session is idle, then prints every step and the resident
 * memory and posts the quit message. The filter sees only events after the constructor, so the
 * probe must exist before the window is first shown.
 */
#include "ui/shell/startup_probe.h"

#include <QEvent>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ui/main/device_main_dlg.h"
#include "ui/main/window_messages.h"
#include "ui/shell/startup_timeline.h"

namespace vantrel {

namespace {
// Poll period of the settle check: read_back lands at most about 20 ms after the session settles.
constexpr int kSettleCheckMs = 20;
}

StartupProbe::StartupProbe(DeviceMainDlg& window, StartupTimeline& timeline) : window_(window), timeline_(timeline) {
    window_.installEventFilter(this);
    settle_timer_.setInterval(kSettleCheckMs);
    connect(&settle_timer_, &QTimer::timeout, this, &StartupProbe::CheckSettled);
}

bool StartupProbe::Wanted() { return std::getenv("VANTREL_STARTUP_PROBE") != nullptr; }

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
    // The flags keep only the first Show and the first Paint, so later repaints or a show from the
    // tray add no marks.
    if (!shown_ && watched == &window_ && event->type() == QEvent::Show) {
        shown_ = true;
        timeline_.Mark("window_shown");
    }
    if (!painted_ && watched == &window_ && event->type() == QEvent::Paint) {
        painted_ = true;
        // Printed after this paint has been handed on, so the line means "on screen".
        QTimer::singleShot(0, this, [this] {
            timeline_.Mark("painted");
            std::printf("painted\n");
            std::fflush(stdout);
            // The settle timer starts only here, so read_back is always marked after painted.
            settle_timer_.start();
        });
    }
    // QObject's base filter returns false, so the window still receives every event.
    return QObject::eventFilter(watched, event);
}

void StartupProbe::CheckSettled() {
    const DeviceFacts facts = window_.Session().Facts();
    // Without a connected device the timer keeps firing, and the probe never prints the steps or
    // ends the program.
    if (!facts.device_connected || !window_.Session().Idle()) return;
    settle_timer_.stop();
    timeline_.Mark("read_back");
    // read_back is marked just above, so it is the last step printed.
    for (const auto& [step, ms] : timeline_.Steps()) std::printf("step %s %.1f\n", step.c_str(), ms);
    std::printf("rss_kb %ld\n", ResidentKilobytes());
    std::fflush(stdout);
    window_.PostWindowMessage(message::kQuit, 0, message::kQuitCode);
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // strtol skips the spaces after "VmRSS:" and stops at " kB": "VmRSS:    12345 kB" gives
        // 12345.
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace vantrel
