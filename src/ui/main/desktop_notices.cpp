#include "ui/main/desktop_notices.h"

#include <utility>

#include "app/application_id.h"

namespace vantrel {

namespace {

constexpr int kBatteryLowText = 1401;      // "Battery low"
constexpr int kBatteryLeftText = 1402;     // "%s has %d% battery left. ..."
constexpr int kBatteryEmptyText = 1403;    // "Battery almost empty"
constexpr int kFirmwareUpdatedText = 1404;
constexpr int kFirmwareRunsText = 1405;    // "%s now runs the new firmware."
constexpr int kFirmwareFailedText = 901;   // "Firmware update failed"
constexpr int kSeeWindowText = 1406;       // "Open Vantrel for the details."
constexpr int kDpiText = 972;              // "DPI"

// The last level is the one the mouse may die at.
constexpr int kCriticalLevel = 5;
// The DPI is worth a glance, not a place in the notification list.
constexpr int kDpiTimeoutMs = 2000;

const QString kProgramName = QStringLiteral("Vantrel");
constexpr char kOptionName[] = "desktop_notifications";

// The language files use "%s" for a name and "%d" for a number.
QString Filled(QString text, const QString& name, int number) {
    return text.replace(QStringLiteral("%s"), name).replace(QStringLiteral("%d"), QString::number(number));
}

}  // namespace

bool DesktopNotificationsOn(const Registry& registry) { return registry.ReadText(kOptionName).value_or("1") != "0"; }

void SetDesktopNotificationsOn(const Registry& registry, bool on) {
    registry.WriteNamedValue(kOptionName, on ? "1" : "0");
}

DesktopNotices::DesktopNotices(Registry& registry, Texts texts, MouseName mouse_name, WindowHidden window_hidden)
    : registry_(registry),
      texts_(std::move(texts)),
      mouse_name_(std::move(mouse_name)),
      window_hidden_(std::move(window_hidden)),
      notifier_(std::make_unique<DesktopNotifier>(kProgramName, QString::fromLatin1(kApplicationId),
                                                  QString::fromLatin1(kApplicationId))) {}

void DesktopNotices::UseBus(DesktopNotifier::BusSource bus) {
    notifier_ = std::make_unique<DesktopNotifier>(kProgramName, QString::fromLatin1(kApplicationId),
                                                  QString::fromLatin1(kApplicationId), std::move(bus));
}

void DesktopNotices::Show(const DesktopNotice& notice) {
    if (DesktopNotificationsOn(registry_)) notifier_->Show(notice);
}

void DesktopNotices::Battery(int device_type, int percent) {
    // The alarm follows every reading, shown or not, so that switching the
    // option on later does not warn about a discharge already warned of.
    const std::optional<int> level = alarm_.Reading(device_type, percent);
    if (!level) return;
    DesktopNotice notice;
    const bool critical = *level <= kCriticalLevel;
    notice.summary = texts_(critical ? kBatteryEmptyText : kBatteryLowText);
    notice.body = Filled(texts_(kBatteryLeftText), mouse_name_(device_type), percent);
    notice.urgency = critical ? DesktopNotice::Urgency::kCritical : DesktopNotice::Urgency::kNormal;
    notice.kind = QStringLiteral("battery-%1").arg(device_type);
    Show(notice);
}

void DesktopNotices::FirmwareFinished(int device_type, bool updated) {
    if (!window_hidden_()) return;  // the update window says it
    DesktopNotice notice;
    notice.summary = texts_(updated ? kFirmwareUpdatedText : kFirmwareFailedText);
    notice.body = updated ? Filled(texts_(kFirmwareRunsText), mouse_name_(device_type), 0) : texts_(kSeeWindowText);
    notice.urgency = updated ? DesktopNotice::Urgency::kNormal : DesktopNotice::Urgency::kCritical;
    Show(notice);
}

void DesktopNotices::Dpi(int dpi) {
    DesktopNotice notice;
    notice.summary = QStringLiteral("%1: %2").arg(texts_(kDpiText)).arg(dpi);
    notice.urgency = DesktopNotice::Urgency::kLow;
    notice.timeout_ms = kDpiTimeoutMs;
    notice.kind = QStringLiteral("dpi");
    Show(notice);
}

}  // namespace vantrel
