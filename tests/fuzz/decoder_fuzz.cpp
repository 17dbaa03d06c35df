// Feeds arbitrary input reports to every decoder of answers and
// notifications, as any report may arrive where an answer is awaited, and
// checks what each one makes of it against the bytes themselves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "protocol/command_frame.h"
#include "protocol/notifications.h"
#include "protocol/setting_commands.h"
#include "protocol/upload_commands.h"

namespace {

using namespace vantrel;

// Every sensor of the DPI tables and one they do not know.
constexpr int kSensors[] = {0x11, 0x04, 0x05, 0x12, 0x25, 0x26, 0x35, 0x10, 0x19, 0x95, 0x96, 0x00};
// The read position of an answer's data byte 0, and the information's last byte.
constexpr std::size_t kDataAt = 4;
constexpr std::size_t kRadioLinkAt = 14;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

void CheckDeviceInfo(std::span<const std::uint8_t> report) {
    const std::optional<DeviceInfo> info = ParseDeviceInfo(report);
    Check(info.has_value() == (report.size() > kRadioLinkAt));
    if (!info) return;
    Check(info->model_id.size() == kModelIdLength);
    Check(info->radio_link == report[kRadioLinkAt]);
    const int choices = ReportRateChoiceCount(info->rate_capability);
    Check(choices >= 4 && choices <= 7);
}

void CheckSettings(std::span<const std::uint8_t> report) {
    if (const auto rate = DecodeReportRate(report)) Check(*rate == report[kDataAt]);
    for (const int sensor : kSensors) {
        const auto stages = DecodeDpiStages(report, sensor);
        if (!stages) continue;
        Check(stages->dpi_count >= 0 && stages->dpi_count <= 15 && stages->dpi_index >= 0 && stages->dpi_index <= 15);
        for (const auto& value : stages->dpi_values) Check(!value || *value >= kLowestStoredDpi);
    }
    if (const auto colours = DecodeDpiColours(report)) {
        for (const int colour : *colours) Check(colour >= 0 && colour <= 0xFFFFFF);
    }
    if (const auto liftoff = DecodeLiftoffSensor(report)) {
        Check((liftoff->sensor_flag & ~(kSensorFlagBit2 | kSensorFlagBit3)) == 0);
    }
    if (const auto power = DecodePowerOptions(report)) Check(power->button_respondtime == report[kDataAt + 3]);
    if (const auto version = DecodeFirmwareVersion(report)) {
        Check(version->size() >= 3 && version->size() <= 4);
        for (const char c : *version) Check(IsUpperHex(c));
    }
    if (const auto light = DecodeLighting(report)) {
        Check(light->brightness >= 0 && light->brightness <= 15 && light->speed >= 0 && light->speed <= 15);
    }
}

void CheckNotification(std::span<const std::uint8_t> report) {
    const Notification note = ParseNotification(report);
    const bool notification = IsNotification(report.data(), report.size());
    Check(notification == (note.kind != NotificationKind::kNone));
    Check(!notification || !IsAnswer(report.data(), report.size()));
    if (note.kind == NotificationKind::kDpiChange) Check(note.dpi_count <= 15 && note.dpi_index <= 15);
    if (note.kind == NotificationKind::kRadioLink) Check(note.battery_shown == (note.battery_first > 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty read hands over no bytes at all.
    const std::span<const std::uint8_t> report(size > 0 ? data : nullptr, size);
    CheckDeviceInfo(report);
    CheckSettings(report);
    CheckNotification(report);
    return 0;
}
