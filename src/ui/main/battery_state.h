#pragma once

#include <QObject>
#include <map>
#include <optional>

namespace vantrel {

// The battery of each model's mouse as the window last heard it. It is
// kept in this one place: the side panel, the home cards and the tray tip
// show it, and anything else that cares about the battery (a notification
// when it runs low, a menu) connects to Changed instead of asking the
// session.
class BatteryState : public QObject {
    Q_OBJECT
public:
    // A first battery value of 0 carries no level: the mouse reports none.
    static constexpr int kNoLevel = 0;

    // The mouse of `device_type` reports `level` (percent, cut to 0 to 100).
    // Changed is emitted when the level differs from the one known.
    void Report(int device_type, int level);
    // The level is no longer known (the model was unplugged).
    void Forget(int device_type);
    // The last level, or nullopt when none is known.
    std::optional<int> Level(int device_type) const;

signals:
    // `previous` and `level` are -1 when unknown.
    void Changed(int device_type, int previous, int level);

private:
    std::map<int, int> levels_;
};

}  // namespace vantrel
