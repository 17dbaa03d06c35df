#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrel {

// A command as written: position 0 is the HID report number (0x00), 1 the
// command code, 2 the status, 3 the packet field, 4 the data length, 5 to 31
// the data, 32 the checksum, 33 to 64 padding.
using ReportBuffer = std::array<std::uint8_t, 65>;

constexpr std::size_t kLongWrite = 65;
constexpr std::size_t kShortWrite = 33;
constexpr std::size_t kChecksumPos = 32;
constexpr std::size_t kDataFirst = 5;
constexpr std::size_t kDataLast = 31;

// Read positions of an answer (the report number is not returned).
constexpr std::size_t kAnswerCodePos = 0;
constexpr std::size_t kAnswerStatusPos = 1;

constexpr std::uint8_t kNotifyLink = 0xC0;  // radio link report of a receiver
constexpr std::uint8_t kNotifyDpi = 0xC2;   // DPI stage changed with the mouse's button

// Low 8 bits of the sum of the data positions 5 to 31.
inline std::uint8_t CommandChecksum(const ReportBuffer& buffer) {
    unsigned sum = 0;
    for (std::size_t i = kDataFirst; i <= kDataLast; ++i) sum += buffer[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

// A report the mouse sends by itself; it never answers a command.
inline bool IsNotification(const std::uint8_t* report, int length) {
    return length > 0 && (report[0] == kNotifyLink || report[0] == kNotifyDpi);
}

// An answer: at least two bytes with status 0, and not a notification.
inline bool IsAnswer(const std::uint8_t* report, int length) {
    return length > static_cast<int>(kAnswerStatusPos) && report[kAnswerStatusPos] == 0x00 &&
           !IsNotification(report, length);
}

}  // namespace vantrel
