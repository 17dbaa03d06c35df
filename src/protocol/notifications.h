#pragma once

// Reports the mouse and its receiver send by themselves on the configuration
// interface: 0xC2 when the DPI stage was changed with the mouse's button, and
// 0xC0 when a receiver gains or loses the radio link to its mouse.

#include <cstdint>
#include <span>

#include "devices/report_buffer.h"

namespace vantrel {

// ---------------------------------------------------------------------------
// Layouts, read-buffer positions (the HID read drops the report number).

// 0xC2 (kNotifyDpi)
struct DpiChangeReport {
    std::uint8_t code;             // position 0: kNotifyDpi
    std::uint8_t index_and_count;  // position 1: (active stage << 4) | stage count
};
static_assert(sizeof(DpiChangeReport) == 2);

// 0xC0 (kNotifyLink)
struct RadioLinkReport {
    std::uint8_t code;            // position 0: kNotifyLink
    std::uint8_t link;            // position 1: kRadioLinkUp = the mouse is connected; anything else: not
    std::uint8_t battery_first;   // position 2: battery value; 0 = leave the battery display alone
    std::uint8_t battery_second;  // position 3: second battery value
};
static_assert(sizeof(RadioLinkReport) == 4);

constexpr std::uint8_t kRadioLinkUp = 1;

// ---------------------------------------------------------------------------
// Parsed report

enum class NotificationKind {
    kNone,       // not a notification
    kDpiChange,  // 0xC2
    kRadioLink,  // 0xC0
};

// The fields of a notification; only those of its kind are set.
struct Notification {
    NotificationKind kind = NotificationKind::kNone;
    // kDpiChange
    int dpi_count = 0;  // 0 to 15, as the mouse reports it
    int dpi_index = 0;  // active stage from 0, 0 to 15
    // kRadioLink
    bool connected = false;
    int battery_first = 0;
    int battery_second = 0;
    bool battery_shown = false;  // the battery display takes the values only when battery_first > 0
};

// ---------------------------------------------------------------------------

// The notification a read report holds. Positions past the bytes that were
// read count as 0, as they do in the zeroed poll buffer; an empty report or
// one of any other code is kNone.
Notification ParseNotification(std::span<const std::uint8_t> report);

}  // namespace vantrel
