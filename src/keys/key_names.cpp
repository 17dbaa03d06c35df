#include "keys/key_names.h"

#include <string_view>

namespace vantrel {

namespace {

struct NamedKey {
    int vk;
    std::string_view name;
};

// Letters and digits are named by their own code, which is their legend;
// every other key is listed here.
constexpr NamedKey kKeyNames[] = {
    {13, "Enter"}, {27, "Esc"}, {8, "Backspace"}, {9, "Tab"}, {32, "Space"},
    {189, "-"}, {187, "="}, {219, "["}, {221, "]"}, {220, "\\"},
    {666, "Non-US #"},  // the usage between backslash and ";": no keyboard sends its code
    {186, ";"}, {222, "'"}, {192, "`"}, {188, ","}, {190, "."}, {191, "/"},
    {20, "Caps Lock"}, {145, "Scroll Lock"}, {144, "Num Lock"},
    {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"},
    {118, "F7"}, {119, "F8"}, {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"},
    {124, "F13"}, {125, "F14"}, {126, "F15"}, {127, "F16"}, {128, "F17"}, {129, "F18"},
    {130, "F19"}, {131, "F20"}, {132, "F21"}, {133, "F22"}, {134, "F23"}, {135, "F24"},
    {44, "Print Screen"}, {19, "Pause"},
    {45, "Insert"}, {46, "Delete"}, {36, "Home"}, {35, "End"}, {33, "Page Up"}, {34, "Page Down"},
    {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"},
    {96, "Num 0"}, {97, "Num 1"}, {98, "Num 2"}, {99, "Num 3"}, {100, "Num 4"},
    {101, "Num 5"}, {102, "Num 6"}, {103, "Num 7"}, {104, "Num 8"}, {105, "Num 9"},
    {106, "Num *"}, {107, "Num +"}, {109, "Num -"}, {110, "Num Del"}, {111, "Num /"},
    {108, "Num Enter"},
    {160, "Shift"}, {161, "RShift"}, {162, "Ctrl"}, {163, "RCtrl"}, {164, "Alt"}, {165, "RAlt"},
    {91, "Windows"}, {92, "RWindows"}, {93, "Application"},
    {254, "Fn"},
    {226, "ISO \\"},  // the extra key left of Z on ISO keyboards
    {136, "Kana"}, {137, "\xEF\xBF\xA5"} /* fullwidth yen sign */, {138, "Convert"}, {139, "No Convert"},
    {301, "Wheel Down"}, {302, "Wheel Up"},
};

constexpr bool IsLetter(int vk) { return vk >= 'A' && vk <= 'Z'; }
constexpr bool IsDigit(int vk) { return vk >= '0' && vk <= '9'; }

}  // namespace

std::string KeyName(int vk) {
    if (IsLetter(vk) || IsDigit(vk)) return std::string(1, static_cast<char>(vk));
    for (const NamedKey& key : kKeyNames) {
        if (key.vk == vk) return std::string(key.name);
    }
    return {};
}

}  // namespace vantrel
