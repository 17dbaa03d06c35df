#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace vantrel {

class DataStore;

// Types of macro records (MacroRecord::type). Records of any other type are
// kept and shown but never sent to the device.
enum class MacroRecordType { Delay = 1, KeyDown, KeyUp, ButtonDown, ButtonUp };

// Bytes one device event takes.
inline constexpr int kEncodedEventBytes = 4;

// A mouse button as the macro records and the key edit dialog know it: the
// mask of its button records, its Windows virtual key and its short name.
struct MouseButtonKey {
    int mask;
    int vk;
    std::string_view name;
};

// The button with that mask or that virtual key; null for none.
const MouseButtonKey* ButtonOfMask(int mask);
const MouseButtonKey* ButtonOfVirtualKey(int vk);

// The text a macro record shows in the record list: "%d ms" for a delay;
// for a key an arrow, two spaces and the key name ("↓  A", "↑  Shift"); for
// a mouse button the same with its short name ("↓  LB", "↑  Backward").
// "" for an unknown type, a key without a name or a mask other than a
// single button.
std::string RecordDesc(int type, int value);

// The text of an event row: an arrow ("↓" down, "↑" up), two spaces and
// `name` as given (a key's name as it was captured, a button's name).
std::string EventDesc(bool up, std::string_view name);

// Encodes a macro's records, given in record_index order, into device events
// of 4 bytes each (b0 event type, b1 b2 the milliseconds to wait after the
// event, little-endian, b3 usage, modifier bit or button mask). Delay
// records are summed into the gap after the event before them; delays ahead
// of the first event join its gap and delays after the last event are
// dropped. A gap is at least 1 ms and at most 65535 ms. `events` is
// replaced. Returns the number of events.
int EncodeMacro(const std::vector<MacroRecord>& records_in_index_order, std::vector<uint8_t>& events);

// The same for the stored records of `macro_id`; 0 events when the macro has
// no records or the store cannot be read.
int EncodeMacro(DataStore& store, int macro_id, std::vector<uint8_t>& events);

// The data of the device's macro slot `key_code`: that key_code byte, then
// the events.
std::vector<uint8_t> MacroUploadData(int key_code, const std::vector<uint8_t>& events);

}  // namespace vantrel
