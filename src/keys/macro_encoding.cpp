/*
 * Turns stored macro records into the device's 4-byte events and into the arrow-and-name text
 * shown for each record. EncodeMacro walks the records in order and adds each Delay to a running
 * total. Every other recognised record goes through EventOf and KeyEvent to a type byte and a
 * code, and AppendEvent writes it with a provisional 1 ms gap. When a later event arrives,
 * WriteGap overwrites the previous event's gap with the total. MacroUploadData puts the slot byte
 * before the events.
 */
#include "keys/macro_encoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "keys/key_function.h"
#include "keys/key_names.h"
#include "store/datastore.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

constexpr std::string_view kDownArrow = "\xE2\x86\x93  ";  // "↓" and two spaces
constexpr std::string_view kUpArrow = "\xE2\x86\x91  ";    // "↑" and two spaces
constexpr std::string_view kDelaySuffix = " ms";

// Windows numbers the side buttons' virtual keys 5 and 6 (XBUTTON1 and 2).
constexpr MouseButtonKey kButtons[] = {
    {1, 1, "LB"}, {2, 2, "RB"}, {4, 4, "MB"}, {8, 5, "Backward"}, {16, 6, "Forward"},
};

// Event type byte (b0) of each record kind; bit 0x80 marks a release.
constexpr uint8_t kKeyDownEvent = 0x30;
constexpr uint8_t kKeyUpEvent = 0xB0;
constexpr uint8_t kModifierDownEvent = 0x20;
constexpr uint8_t kModifierUpEvent = 0xA0;
constexpr uint8_t kButtonDownEvent = 0x10;
constexpr uint8_t kButtonUpEvent = 0x90;

// Event layout.
constexpr int kTypeByte = 0;
constexpr int kGapLowByte = 1;   // ms after the event, bits 0-7
constexpr int kGapHighByte = 2;  // bits 8-15
constexpr int kCodeByte = 3;     // usage, modifier bit or button mask

// Gaps are clamped into this range: an accumulated 0 ms is sent as 1, and 70000 ms as 65535.
constexpr long long kMinGap = 1;
constexpr long long kMaxGap = 0xFFFF;

// Virtual keys sent as modifier bits instead of usages.
constexpr int kModifierKeys[] = {160, 161, 162, 163, 164, 165, 91, 92};

struct Event {
    uint8_t type;
    uint8_t code;
};

bool IsModifierKey(int vk) {
    return std::find(std::begin(kModifierKeys), std::end(kModifierKeys), vk) != std::end(kModifierKeys);
}

std::string_view ButtonNameOf(int mask) {
    const MouseButtonKey* button = ButtonOfMask(mask);
    return button ? button->name : std::string_view();
}

// An event row with a name the program knows; "" without one.
std::string Arrowed(bool up, std::string_view name) { return name.empty() ? std::string() : EventDesc(up, name); }

uint8_t LowByte(int value) { return static_cast<uint8_t>(value & 0xFF); }

// Left Shift (160) becomes modifier event 0x20 with bit 0x02 from ToModifierBit, and 'A' (65)
// becomes 0x30 with usage 4. A key ToHidUsage cannot map is still sent, with usage 0.
Event KeyEvent(int vk, bool down) {
    if (IsModifierKey(vk)) {
        return {down ? kModifierDownEvent : kModifierUpEvent, LowByte(ToModifierBit(vk))};
    }
    return {down ? kKeyDownEvent : kKeyUpEvent, LowByte(ToHidUsage(vk))};
}

// A button record's value is used as the button mask, so 8 (Backward) gives code 0x08.
std::optional<Event> EventOf(const MacroRecord& record) {
    switch (static_cast<MacroRecordType>(record.type)) {
    case MacroRecordType::KeyDown: return KeyEvent(record.value, true);
    case MacroRecordType::KeyUp: return KeyEvent(record.value, false);
    case MacroRecordType::ButtonDown: return Event{kButtonDownEvent, LowByte(record.value)};
    case MacroRecordType::ButtonUp: return Event{kButtonUpEvent, LowByte(record.value)};
    default: return std::nullopt;
    }
}

// event_index must name an event already appended. For example, 300 ms is 0x012C, stored as 0x2C
// then 0x01.
void WriteGap(std::vector<uint8_t>& events, int event_index, long long milliseconds) {
    // The clamp runs on the long long total, so a sum of many int delays does not wrap before it
    // is bounded.
    const auto gap = static_cast<uint16_t>(std::clamp(milliseconds, kMinGap, kMaxGap));
    uint8_t* event = events.data() + static_cast<std::size_t>(event_index) * kEncodedEventBytes;
    event[kGapLowByte] = static_cast<uint8_t>(gap & 0xFF);
    event[kGapHighByte] = static_cast<uint8_t>(gap >> 8);
}

// The 1 ms gap survives only on the last event, because WriteGap replaces it once another event
// follows.
void AppendEvent(std::vector<uint8_t>& events, Event event) {
    uint8_t bytes[kEncodedEventBytes] = {};
    bytes[kTypeByte] = event.type;
    bytes[kGapLowByte] = 1;
    bytes[kCodeByte] = event.code;
    events.insert(events.end(), std::begin(bytes), std::end(bytes));
}

}  // namespace

std::string EventDesc(bool up, std::string_view name) {
    std::string text(up ? kUpArrow : kDownArrow);
    text += name;
    return text;
}

const MouseButtonKey* ButtonOfMask(int mask) {
    for (const MouseButtonKey& button : kButtons) {
        if (button.mask == mask) return &button;
    }
    return nullptr;
}

const MouseButtonKey* ButtonOfVirtualKey(int vk) {
    for (const MouseButtonKey& button : kButtons) {
        if (button.vk == vk) return &button;
    }
    return nullptr;
}

// Delays are shown as stored, without the clamp EncodeMacro applies.
std::string RecordDesc(int type, int value) {
    switch (static_cast<MacroRecordType>(type)) {
    case MacroRecordType::Delay: return FormatDecimal(value) + std::string(kDelaySuffix);
    case MacroRecordType::KeyDown: return Arrowed(false, KeyName(value));
    case MacroRecordType::KeyUp: return Arrowed(true, KeyName(value));
    case MacroRecordType::ButtonDown: return Arrowed(false, ButtonNameOf(value));
    case MacroRecordType::ButtonUp: return Arrowed(true, ButtonNameOf(value));
    default: return {};
    }
}

int EncodeMacro(const std::vector<MacroRecord>& records_in_index_order, std::vector<uint8_t>& events) {
    events.clear();
    int count = 0;
    long long pending_delay = 0;
    for (const MacroRecord& record : records_in_index_order) {
        if (record.type == static_cast<int>(MacroRecordType::Delay)) {
            pending_delay += record.value;
            continue;
        }
        const std::optional<Event> event = EventOf(record);
        // Skipping an unknown record leaves pending_delay untouched, so the delays around it still
        // reach the next event's gap.
        if (!event) continue;
        // The first event has no gap before it to fill: the delays ahead of
        // it wait for the gap after it.
        if (count > 0) {
            // Example: Delay 50, KeyDown A, Delay 20, Delay 30, KeyUp A, Delay 40. The 50 waits,
            // KeyUp writes 50+20+30 = 100 into event 0's gap, and the trailing 40 is dropped,
            // leaving event 1 at 1 ms.
            WriteGap(events, count - 1, pending_delay);
            pending_delay = 0;
        }
        AppendEvent(events, *event);
        ++count;
    }
    return count;
}

int EncodeMacro(DataStore& store, int macro_id, std::vector<uint8_t>& events) {
    std::vector<MacroRecord> records;
    store.ListMacroRecords(macro_id, records);
    return EncodeMacro(records, events);
}

std::vector<uint8_t> MacroUploadData(int key_code, const std::vector<uint8_t>& events) {
    std::vector<uint8_t> data;
    data.reserve(events.size() + 1);
    // Only the low byte of key_code is kept, so slot 3 gives a leading 0x03.
    data.push_back(LowByte(key_code));
    data.insert(data.end(), events.begin(), events.end());
    return data;
}

}  // namespace vantrel
