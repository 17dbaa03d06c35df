#pragma once

#include <QObject>
#include <QTimer>

namespace vantrel {

class DeviceMainDlg;

class StartupTimeline;

// What the start-up benchmark reads: with VANTREL_STARTUP_PROBE set, the
// program prints "painted" on standard output when the main window has been
// painted for the first time, then, once the mouse has been read back and
// the worker is idle, a line "step <name> <ms>" for every step of the
// timeline (the window shown, painted and the mouse read back included),
// "rss_kb <resident memory>", and ends.
class StartupProbe : public QObject {
public:
    StartupProbe(DeviceMainDlg& window, StartupTimeline& timeline);
    static bool Wanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckSettled();
    DeviceMainDlg& window_;
    StartupTimeline& timeline_;
    QTimer settle_timer_;
    bool shown_ = false;
    bool painted_ = false;
};

// Resident memory of this process in KiB, from /proc/self/status (0 when unknown).
long ResidentKilobytes();

}  // namespace vantrel
