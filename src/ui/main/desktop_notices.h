#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/registry.h"
#include "ui/main/battery_alarm.h"
#include "ui/main/desktop_notifier.h"

namespace vantrel {

// The settings page's option, in the per-user key file: on unless
// "desktop_notifications" is "0".
bool DesktopNotificationsOn(const Registry& registry);
void SetDesktopNotificationsOn(const Registry& registry, bool on);

// What the program tells the desktop while the user may not be looking at
// its window: a wireless mouse's battery running low (20 %, 10 %, 5 %, each
// once per discharge), the end of a firmware update while the window is
// hidden, and, where the compositor places windows itself (Wayland), the
// DPI the mouse's button switched to while the window is hidden. A mouse
// merely connecting or disconnecting is no news. The settings page's option
// turns them all off.
class DesktopNotices {
public:
    // Texts in the current language by id; the name of a mouse model by
    // its type; whether the main window is out of sight.
    using Texts = std::function<QString(int text_id)>;
    using MouseName = std::function<QString(int device_type)>;
    using WindowHidden = std::function<bool()>;

    DesktopNotices(Registry& registry, Texts texts, MouseName mouse_name, WindowHidden window_hidden);

    // Every battery reading of a mouse that runs on its battery (through
    // its receiver) in percent; a mouse on its cable or without a reading
    // passes -1.
    void Battery(int device_type, int percent);
    // A firmware update of the mouse `device_type` has ended.
    void FirmwareFinished(int device_type, bool updated);
    // The mouse's button switched to `dpi` and no tip in the window can
    // show it.
    void Dpi(int dpi);

    // The bus the notifications go to (tests give a private one).
    void UseBus(DesktopNotifier::BusSource bus);
    const DesktopNotifier& Notifier() const { return *notifier_; }

private:
    void Show(const DesktopNotice& notice);

    Registry& registry_;
    Texts texts_;
    MouseName mouse_name_;
    WindowHidden window_hidden_;
    BatteryAlarm alarm_;
    std::unique_ptr<DesktopNotifier> notifier_;
};

}  // namespace vantrel
