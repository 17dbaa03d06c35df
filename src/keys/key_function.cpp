#include "keys/key_function.h"

#include <algorithm>
#include <optional>

#include "store/datastore.h"

namespace vantrel {

namespace {

// Virtual keys that map onto a run of consecutive HID usages:
// vk first..last gives usage first_usage + (vk - first).
struct UsageRange {
    int first_vk;
    int last_vk;
    int first_usage;
};

constexpr UsageRange kUsageRanges[] = {
    {65, 90, 4},     // A to Z
    {49, 57, 30},    // 1 to 9
    {112, 123, 58},  // F1 to F12
    {124, 135, 104}, // F13 to F24
    {97, 105, 89},   // Num 1 to Num 9
    {136, 139, 136}, // Japanese keys
};

struct UsagePair {
    int vk;
    int usage;
};

constexpr UsagePair kUsagePairs[] = {
    {48, 39},                                                  // 0
    {13, 40},  {27, 41},  {8, 42},   {9, 43},   {32, 44},      // Enter Esc Backspace Tab Space
    {189, 45}, {187, 46}, {219, 47}, {221, 48}, {220, 49},     // - = [ ] backslash
    {666, 50},                                                 // non-US #, no keyboard sends it
    {186, 51}, {222, 52}, {192, 53}, {188, 54}, {190, 55}, {191, 56},  // ; ' ` , . /
    {20, 57},                                                  // Caps Lock
    {44, 70},  {145, 71}, {19, 72},                            // Print Screen, Scroll Lock, Pause
    {45, 73},  {36, 74},  {33, 75},  {46, 76},  {35, 77},  {34, 78},  // Insert Home PgUp Del End PgDn
    {39, 79},  {37, 80},  {40, 81},  {38, 82},                 // Right Left Down Up
    {144, 83}, {111, 84}, {106, 85}, {109, 86}, {107, 87}, {108, 88},  // Num Lock / * - + Enter
    {96, 98},  {110, 99},                                      // Num 0, Num Del
    {162, 224}, {160, 225}, {164, 226}, {91, 227},             // left Ctrl Shift Alt Windows
    {163, 228}, {161, 229}, {165, 230}, {92, 231},             // right Ctrl Shift Alt Windows
    {93, 101}, {254, 175}, {226, 100},                         // Application, Fn, key left of Z
    {301, 236}, {302, 235},                                    // wheel down, wheel up
};

// Modifier bits of the HID modifier byte, by virtual key and by usage.
struct ModifierBit {
    int vk;
    int usage;
    int bit;
};

constexpr ModifierBit kModifierBits[] = {
    {162, 224, 0x01}, {160, 225, 0x02}, {164, 226, 0x04}, {91, 227, 0x08},
    {163, 228, 0x10}, {161, 229, 0x20}, {165, 230, 0x40}, {92, 231, 0x80},
};

// Device codes of the kinds whose values name fixed functions.
struct FixedCode {
    KeyFunctionKind kind;
    int value;
    DeviceCode code;
};

constexpr FixedCode kFixedCodes[] = {
    {KeyFunctionKind::Mouse, 1, {0x10, 0x01, 0x00}},   // left button
    {KeyFunctionKind::Mouse, 2, {0x10, 0x04, 0x00}},   // middle button
    {KeyFunctionKind::Mouse, 3, {0x10, 0x02, 0x00}},   // right button
    {KeyFunctionKind::Mouse, 4, {0x30, 0x32, 0x03}},   // triple fire: parametrised 50, 3
    {KeyFunctionKind::Mouse, 5, {0x10, 0x10, 0x00}},   // forward
    {KeyFunctionKind::Mouse, 6, {0x10, 0x08, 0x00}},   // back
    {KeyFunctionKind::Mouse, 7, {0x20, 0x01, 0x00}},   // wheel +1
    {KeyFunctionKind::Mouse, 8, {0x20, 0xFF, 0x00}},   // wheel -1
    {KeyFunctionKind::Mouse, 9, {0x10, 0x00, 0xF5}},   // tilt left
    {KeyFunctionKind::Mouse, 10, {0x10, 0x00, 0xF6}},  // tilt right
    {KeyFunctionKind::Media, 1, {0x80, 0x83, 0x01}},   // consumer 0x0183 media player
    {KeyFunctionKind::Media, 2, {0x80, 0xCD, 0x00}},   // 0x00CD play/pause
    {KeyFunctionKind::Media, 3, {0x80, 0xB7, 0x00}},   // 0x00B7 stop
    {KeyFunctionKind::Media, 4, {0x80, 0xB6, 0x00}},   // 0x00B6 previous track
    {KeyFunctionKind::Media, 5, {0x80, 0xB5, 0x00}},   // 0x00B5 next track
    {KeyFunctionKind::Media, 6, {0x80, 0xE9, 0x00}},   // 0x00E9 volume up
    {KeyFunctionKind::Media, 7, {0x80, 0xEA, 0x00}},   // 0x00EA volume down
    {KeyFunctionKind::Media, 8, {0x80, 0xE2, 0x00}},   // 0x00E2 mute
    {KeyFunctionKind::Dpi, 1, {0x40, 0x02, 0x00}},     // DPI +
    {KeyFunctionKind::Dpi, 2, {0x40, 0x03, 0x00}},     // DPI -
    {KeyFunctionKind::Dpi, 3, {0x40, 0x01, 0x00}},     // DPI loop
    {KeyFunctionKind::Shortcut, 1, {0x80, 0x6F, 0x00}},   // 0x006F brightness up
    {KeyFunctionKind::Shortcut, 2, {0x80, 0x70, 0x00}},   // 0x0070 brightness down
    {KeyFunctionKind::Shortcut, 3, {0x80, 0x92, 0x01}},   // 0x0192 calculator
    {KeyFunctionKind::Shortcut, 4, {0x80, 0x94, 0x01}},   // 0x0194 file manager
    {KeyFunctionKind::Shortcut, 5, {0x80, 0x23, 0x02}},   // 0x0223 browser home
    {KeyFunctionKind::Shortcut, 6, {0x80, 0x8A, 0x01}},   // 0x018A mail
    {KeyFunctionKind::Shortcut, 7, {0x70, 0x08, 0x07}},   // Windows+D
    {KeyFunctionKind::Shortcut, 8, {0x70, 0x08, 0x2B}},   // Windows+Tab
    {KeyFunctionKind::Shortcut, 9, {0x70, 0x01, 0x06}},   // Ctrl+C
    {KeyFunctionKind::Shortcut, 10, {0x70, 0x01, 0x19}},  // Ctrl+V
    {KeyFunctionKind::Shortcut, 11, {0x70, 0x01, 0x1B}},  // Ctrl+X
};

// Family byte under which a value the tables above do not list is sent.
struct FamilyByte {
    KeyFunctionKind kind;
    uint8_t b0;
};

constexpr FamilyByte kFamilyBytes[] = {
    {KeyFunctionKind::Mouse, 0x10},
    {KeyFunctionKind::Media, 0x80},
    {KeyFunctionKind::Dpi, 0x40},
    {KeyFunctionKind::Shortcut, 0x80},
};

// Special functions: b2 is left as the slot had it.
struct SpecialCode {
    int value;
    uint8_t b1;
};

constexpr SpecialCode kSpecialCodes[] = {
    {1, 0x04},  // profile cycle
    {2, 0x01},  // sniper
};

constexpr uint8_t kKeyboardFamily = 0x70;
constexpr uint8_t kMacroFamily = 0x90;
constexpr uint8_t kSpecialFamily = 0x60;
constexpr uint8_t kParametricFamily = 0x30;
constexpr DeviceCode kDisabledCode = {0x60, 0x00, 0x00};

constexpr int kFirstModifierUsage = 224;
constexpr int kLastModifierUsage = 231;

// Macro play flags in b1, beside the slot number.
constexpr uint8_t kPlayFlagMode1 = 0x10;  // play types 1 and 3
constexpr uint8_t kPlayFlagMode2 = 0x40;  // play type 2
constexpr uint8_t kPlayFlagCount = 0x20;  // played play_times times, count in b2

// Built-in codes of buttons 0 to 5; the rest are 00 00 00.
constexpr DeviceCode kBuiltInCodes[] = {
    {0x10, 0x01, 0x00},  // left
    {0x10, 0x02, 0x00},  // right
    {0x10, 0x04, 0x00},  // middle
    {0x10, 0x08, 0x00},  // back
    {0x10, 0x10, 0x00},  // forward
    {0x40, 0x01, 0x00},  // DPI loop
};

constexpr uint8_t LowByte(int value) { return static_cast<uint8_t>(value & 0xFF); }

std::optional<DeviceCode> FixedCodeOf(KeyFunctionKind kind, int value) {
    for (const FixedCode& entry : kFixedCodes) {
        if (entry.kind == kind && entry.value == value) return entry.code;
    }
    return std::nullopt;
}

std::optional<uint8_t> FamilyOf(KeyFunctionKind kind) {
    for (const FamilyByte& entry : kFamilyBytes) {
        if (entry.kind == kind) return entry.b0;
    }
    return std::nullopt;
}

DeviceCode KeyboardCode(const KeyAssignment& row) {
    const bool modifier_alone = row.macro_value2 == 0 && row.macro_value >= kFirstModifierUsage &&
                                row.macro_value <= kLastModifierUsage;
    if (modifier_alone) return {kKeyboardFamily, LowByte(ToModifierBit(row.macro_value)), 0x00};
    return {kKeyboardFamily, LowByte(row.macro_value2), LowByte(ToModifierBit(row.macro_value))};
}

DeviceCode SpecialCodeOf(const KeyAssignment& row, DeviceCode previous) {
    DeviceCode code = {kSpecialFamily, previous.b1, previous.b2};
    for (const SpecialCode& entry : kSpecialCodes) {
        if (entry.value == row.macro_value) code.b1 = entry.b1;
    }
    return code;
}

DeviceCode MacroCode(const KeyAssignment& row, DeviceCode previous,
                     const std::vector<MacroInfo>& macros) {
    const auto macro = std::find_if(macros.begin(), macros.end(), [&](const MacroInfo& info) {
        return info.macro_id == row.macro_value;
    });
    if (macro == macros.end()) return previous;
    DeviceCode code = {kMacroFamily, LowByte(row.key_code), 0x00};
    switch (macro->play_type) {
    case 1:
    case 3: code.b1 |= kPlayFlagMode1; break;
    case 2: code.b1 |= kPlayFlagMode2; break;
    default:
        if (macro->play_times >= 1) {
            code.b1 |= kPlayFlagCount;
            code.b2 = LowByte(macro->play_times);
        }
        break;
    }
    return code;
}

DeviceCode TableCode(KeyFunctionKind kind, int value, DeviceCode previous) {
    if (const auto fixed = FixedCodeOf(kind, value)) return *fixed;
    if (const auto family = FamilyOf(kind)) return {*family, 0x00, 0x00};
    return previous;
}

}  // namespace

int ToHidUsage(int vk) {
    for (const UsageRange& range : kUsageRanges) {
        if (vk >= range.first_vk && vk <= range.last_vk) return range.first_usage + (vk - range.first_vk);
    }
    for (const UsagePair& pair : kUsagePairs) {
        if (pair.vk == vk) return pair.usage;
    }
    return 0;
}

int ToModifierBit(int code) {
    for (const ModifierBit& entry : kModifierBits) {
        if (entry.vk == code || entry.usage == code) return entry.bit;
    }
    return code;
}

DeviceCode DeviceCodeOf(const KeyAssignment& row, DeviceCode previous,
                        const std::vector<MacroInfo>& macros) {
    const auto kind = static_cast<KeyFunctionKind>(row.macro_type);
    switch (kind) {
    case KeyFunctionKind::Keyboard: return KeyboardCode(row);
    case KeyFunctionKind::Macro: return MacroCode(row, previous, macros);
    case KeyFunctionKind::Special: return SpecialCodeOf(row, previous);
    case KeyFunctionKind::Parametric:
        return {kParametricFamily, LowByte(row.macro_value), LowByte(row.macro_value2)};
    case KeyFunctionKind::Disabled: return kDisabledCode;
    default: return TableCode(kind, row.macro_value, previous);
    }
}

DeviceCode DefaultDeviceCode(int key_code) {
    constexpr int built_in = static_cast<int>(std::size(kBuiltInCodes));
    if (key_code < 0 || key_code >= built_in) return {};
    return kBuiltInCodes[key_code];
}

KeyTable BuildKeyTable(const std::vector<KeyAssignment>& rows, const std::vector<MacroInfo>& macros) {
    std::array<DeviceCode, kKeyTableButtons> codes;
    for (int button = 0; button < kKeyTableButtons; ++button) codes[button] = DefaultDeviceCode(button);
    for (const KeyAssignment& row : rows) {
        if (row.key_code < 0 || row.key_code >= kKeyTableButtons) continue;
        codes[row.key_code] = DeviceCodeOf(row, codes[row.key_code], macros);
    }
    KeyTable table{};
    for (int button = 0; button < kKeyTableButtons; ++button) {
        table[3 * button] = codes[button].b0;
        table[3 * button + 1] = codes[button].b1;
        table[3 * button + 2] = codes[button].b2;
    }
    return table;
}

KeyTable BuildKeyTable(DataStore& store, int profile) {
    std::vector<KeyAssignment> rows;
    std::vector<MacroInfo> macros;
    store.ListKeyAssignments(profile, 0, rows);
    store.ListMacros(macros);
    return BuildKeyTable(rows, macros);
}

}  // namespace vantrel
