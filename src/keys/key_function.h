#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "store/records.h"

namespace vantrel {

class DataStore;

// What a button does: the macro_type of its KeyAssignment row. The meaning of
// macro_value and macro_value2 depends on the kind:
//   Mouse       mouse function number (1 left, 2 middle, 3 right, 4 triple
//               fire, 5 forward, 6 back, 7/8 wheel up/down, 9/10 tilt)
//   Keyboard    HID usage of the key (0 for modifiers only), modifier bits
//   Media       media function number (1 to 8)
//   Macro       macro_id
//   Dpi         1 "DPI +", 2 "DPI -", 3 DPI loop
//   Special     special function number
//   Parametric  first parameter (5 to 255), second parameter (0 to 255)
//   Shortcut    system shortcut number (1 to 11)
//   Disabled    1
enum class KeyFunctionKind { Mouse = 1, Keyboard, Media, Macro, Dpi, Special, Parametric, Shortcut, Disabled };

// Number of buttons the device key table holds, and its size in bytes.
inline constexpr int kKeyTableButtons = 20;
inline constexpr int kKeyTableBytes = 3 * kKeyTableButtons;

using KeyTable = std::array<uint8_t, kKeyTableBytes>;

// The HID keyboard usage of a Windows virtual-key code; 0 for a key the
// device cannot send. Also maps the program's own codes 301 (wheel down) and
// 302 (wheel up).
int ToHidUsage(int vk);

// The HID modifier bit (0x01 left Ctrl ... 0x80 right Windows) of a modifier
// given either as a virtual-key code (160 to 165, 91, 92) or as a HID usage
// (224 to 231). Any other value, 0 included, is returned unchanged, so an
// ordinary usage passes through.
int ToModifierBit(int code);

// The three bytes a button occupies in the device key table. b0 names the
// family (0x10 mouse buttons, 0x20 wheel, 0x30 parametrised, 0x40 DPI,
// 0x60 special, 0x70 keyboard, 0x80 consumer usage, 0x90 macro).
struct DeviceCode {
    uint8_t b0 = 0;
    uint8_t b1 = 0;
    uint8_t b2 = 0;

    friend bool operator==(const DeviceCode&, const DeviceCode&) = default;
};

// The code the device receives for one stored row. `previous` is what the
// slot held before (the built-in code); it survives where a row cannot say
// more: a macro that no longer exists or a kind the program does not know
// keep it whole, Special keeps its b2 (and b1 for unknown functions). Values
// a kind does not define give the kind's family byte with b1 = b2 = 0.
// `macros` are all macros of the model, searched for a Macro row's macro_id.
DeviceCode DeviceCodeOf(const KeyAssignment& row, DeviceCode previous,
                        const std::vector<MacroInfo>& macros);

// The built-in code of a button that has no stored row (key_code 0 to 19);
// 00 00 00 outside that range.
DeviceCode DefaultDeviceCode(int key_code);

// The key table of a profile: the built-in codes of buttons 0 to 19, each
// overwritten by the code of that button's row. `rows` are the profile's
// rows of fn_layer 0; rows for buttons beyond the table are ignored.
KeyTable BuildKeyTable(const std::vector<KeyAssignment>& rows, const std::vector<MacroInfo>& macros);

// The same from the store: the profile's fn_layer 0 rows and every macro.
// A store that cannot be read yields the built-in table.
KeyTable BuildKeyTable(DataStore& store, int profile);

}  // namespace vantrel
