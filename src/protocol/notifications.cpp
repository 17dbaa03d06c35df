/*
 * Turns a report the mouse or receiver sends by itself into a Notification. The first byte picks
 * the layout, the layout is copied from the bytes read with missing bytes left at 0, and the
 * fields of that kind are filled.
 */
#include "protocol/notifications.h"

#include <algorithm>
#include <cstring>

namespace vantrel {

namespace {

constexpr unsigned kNibbleBits = 4;
constexpr std::uint8_t kLowNibble = 0x0F;

// The layout filled from as many bytes as were read, the rest 0.
template <typename Report>
Report ReadLayout(std::span<const std::uint8_t> report) {
    Report layout{};
    // Copies at most sizeof(Report) bytes, so a longer report is cut off and a short one leaves
    // the tail at 0. A 1-byte DPI report therefore gives count 0 and index 0.
    std::memcpy(&layout, report.data(), std::min(report.size(), sizeof(Report)));
    return layout;
}

Notification DpiChange(std::span<const std::uint8_t> report) {
    const DpiChangeReport layout = ReadLayout<DpiChangeReport>(report);
    Notification notification;
    notification.kind = NotificationKind::kDpiChange;
    // The byte 0x23 gives count 3 and active stage 2.
    notification.dpi_count = layout.index_and_count & kLowNibble;
    notification.dpi_index = (layout.index_and_count >> kNibbleBits) & kLowNibble;
    return notification;
}

Notification RadioLink(std::span<const std::uint8_t> report) {
    const RadioLinkReport layout = ReadLayout<RadioLinkReport>(report);
    Notification notification;
    notification.kind = NotificationKind::kRadioLink;
    notification.connected = layout.link == kRadioLinkUp;
    notification.battery_first = layout.battery_first;
    notification.battery_second = layout.battery_second;
    // Both battery values are still copied when battery_first is 0; only battery_shown turns
    // false.
    notification.battery_shown = layout.battery_first > 0;
    return notification;
}

}  // namespace

Notification ParseNotification(std::span<const std::uint8_t> report) {
    if (report.empty()) return {};
    switch (report.front()) {
        case kNotifyDpi: return DpiChange(report);
        case kNotifyLink: return RadioLink(report);
        default: return {};
    }
}

}  // namespace vantrel
