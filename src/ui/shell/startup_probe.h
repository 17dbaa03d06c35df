#pragma once

#include <QObject>
#include <QTimer>

namespace vantrel {

class DeviceMainDlg;

// What the start-up benchmark reads: with VANTREL_STARTUP_PROBE set, the
// program prints "painted" on standard output when the main window has been
// painted for the first time, then, once the mouse has been read back and
// the worker is idle, "rss_kb <resident memory>", and ends.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(DeviceMainDlg& window);
    static bool Wanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckSettled();
    DeviceMainDlg& window_;
    QTimer settle_timer_;
    bool painted_ = false;
};

// Resident memory of this process in KiB, from /proc/self/status (0 when unknown).
long ResidentKilobytes();

}  // namespace vantrel
