#include "ui/dialogs/raw_keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include "keys/key_names.h"

namespace vantrel {

namespace {

// Windows virtual-key codes the mapping names.
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkAlt = 18;
constexpr int kVkLeftWindows = 91;
constexpr int kVkRightWindows = 92;
constexpr int kVkLeftShift = 160;  // 160 to 165: left and right Shift, Ctrl, Alt

// X keysyms that name a modifier's side.
struct SideKeysym {
    unsigned keysym;
    int side;  // 1 left, 2 right
};
constexpr SideKeysym kSideKeysyms[] = {
    {0xffe1, 1}, {0xffe2, 2},  // Shift_L, Shift_R
    {0xffe3, 1}, {0xffe4, 2},  // Control_L, Control_R
    {0xffe7, 1}, {0xffe8, 2},  // Meta_L, Meta_R
    {0xffe9, 1}, {0xffea, 2},  // Alt_L, Alt_R
    {0xffeb, 1}, {0xffec, 2},  // Super_L, Super_R
    {0xffed, 1}, {0xffee, 2},  // Hyper_L, Hyper_R
    {0xfe03, 2},               // ISO_Level3_Shift: the right Alt of many layouts
};

struct KeyCode {
    int qt_key;
    int vk;
};

// Keys off the keypad. Shifted symbols map to the key that makes them on a
// US layout, so a captured "!" is the "1" key, as a virtual-key code is.
constexpr KeyCode kMainKeys[] = {
    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Space, 32},
    {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_Comma, 188}, {Qt::Key_Less, 188},
    {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
    {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51}, {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55}, {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57}, {Qt::Key_ParenRight, 48},
    {Qt::Key_CapsLock, 20}, {Qt::Key_Print, 44}, {Qt::Key_SysReq, 44}, {Qt::Key_ScrollLock, 145},
    {Qt::Key_Pause, 19}, {Qt::Key_Insert, 45}, {Qt::Key_Home, 36}, {Qt::Key_PageUp, 33},
    {Qt::Key_Delete, 46}, {Qt::Key_End, 35}, {Qt::Key_PageDown, 34}, {Qt::Key_Right, 39},
    {Qt::Key_Left, 37}, {Qt::Key_Down, 40}, {Qt::Key_Up, 38}, {Qt::Key_NumLock, 144},
    {Qt::Key_Menu, 93}, {Qt::Key_yen, 137}, {Qt::Key_Henkan, 138}, {Qt::Key_Muhenkan, 139},
    {Qt::Key_Shift, kVkShift}, {Qt::Key_Control, kVkControl}, {Qt::Key_Alt, kVkAlt},
    {Qt::Key_AltGr, 165}, {Qt::Key_Meta, kVkLeftWindows}, {Qt::Key_Super_L, kVkLeftWindows},
    {Qt::Key_Super_R, kVkRightWindows},
};

// The keypad's keys with or without Num Lock: both give the keypad code, so
// that a keypad key stays a keypad key.
constexpr KeyCode kKeypadKeys[] = {
    {Qt::Key_0, 96}, {Qt::Key_1, 97}, {Qt::Key_2, 98}, {Qt::Key_3, 99}, {Qt::Key_4, 100},
    {Qt::Key_5, 101}, {Qt::Key_6, 102}, {Qt::Key_7, 103}, {Qt::Key_8, 104}, {Qt::Key_9, 105},
    {Qt::Key_Insert, 96}, {Qt::Key_End, 97}, {Qt::Key_Down, 98}, {Qt::Key_PageDown, 99},
    {Qt::Key_Left, 100}, {Qt::Key_Clear, 101}, {Qt::Key_Right, 102}, {Qt::Key_Home, 103},
    {Qt::Key_Up, 104}, {Qt::Key_PageUp, 105},
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Enter, 108}, {Qt::Key_Return, 108},
    {Qt::Key_Minus, 109}, {Qt::Key_Period, 110}, {Qt::Key_Delete, 110}, {Qt::Key_Comma, 110},
    {Qt::Key_Slash, 111}, {Qt::Key_NumLock, 144},
};

// The X keycode of the extra key left of Z on ISO keyboards: its symbols
// ("<" and ">") would otherwise read as the comma and period keys.
constexpr unsigned kIsoExtraKeyScanCode = 94;
constexpr int kVkIsoExtraKey = 226;

int Lookup(const KeyCode* begin, const KeyCode* end, int qt_key) {
    for (const KeyCode* key = begin; key != end; ++key) {
        if (key->qt_key == qt_key) return key->vk;
    }
    return 0;
}

// Slot of a resolved modifier code in the held flags.
int HeldSlot(int vk) {
    if (vk >= kVkLeftShift && vk <= kVkLeftShift + 5) return vk - kVkLeftShift;
    if (vk == kVkLeftWindows) return 6;
    if (vk == kVkRightWindows) return 7;
    return -1;
}

// The left code of a generic modifier (16 → 160, 17 → 162, 18 → 164, 91 → 91).
int LeftOf(int vk) {
    switch (vk) {
        case kVkShift: return 160;
        case kVkControl: return 162;
        case kVkAlt: return 164;
        case kVkLeftWindows: return kVkLeftWindows;
        default: return 0;
    }
}

int RightOf(int left) { return left == kVkLeftWindows ? kVkRightWindows : left + 1; }

}  // namespace

int ModifierSideOf(unsigned native_virtual_key) {
    for (const SideKeysym& entry : kSideKeysyms) {
        if (entry.keysym == native_virtual_key) return entry.side;
    }
    return 0;
}

int VirtualKeyOf(const KeyEventFacts& facts) {
    if (facts.native_scan_code == kIsoExtraKeyScanCode) return kVkIsoExtraKey;
    if (facts.keypad) {
        if (const int vk = Lookup(std::begin(kKeypadKeys), std::end(kKeypadKeys), facts.qt_key)) return vk;
    }
    const int key = facts.qt_key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // Qt's letters are the codes 65 to 90
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;  // and its digits 48 to 57
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    int vk = Lookup(std::begin(kMainKeys), std::end(kMainKeys), key);
    // A modifier whose keysym names its side resolves here; a generic one
    // waits for the held state.
    const int side = ModifierSideOf(facts.native_virtual_key);
    if (side != 0 && LeftOf(vk) != 0) vk = side == 1 ? LeftOf(vk) : RightOf(LeftOf(vk));
    return vk;
}

int HeldModifiers::ResolveDown(int vk, int side_hint) {
    if (const int left = LeftOf(vk)) vk = side_hint == 2 ? RightOf(left) : left;
    if (const int slot = HeldSlot(vk); slot >= 0) held_[slot] = true;
    return vk;
}

int HeldModifiers::ResolveUp(int vk, int side_hint) {
    if (const int left = LeftOf(vk)) {
        if (side_hint == 2) {
            vk = RightOf(left);
        } else if (side_hint == 1 || held_[HeldSlot(left)]) {
            vk = left;
        } else {
            vk = RightOf(left);
        }
    }
    if (const int slot = HeldSlot(vk); slot >= 0) held_[slot] = false;
    return vk;
}

void HeldModifiers::Clear() {
    for (bool& held : held_) held = false;
}

RawKeyboardEvent ReadKeyboardEvent(const QKeyEvent& event, HeldModifiers& held) {
    RawKeyboardEvent result;
    if (event.isAutoRepeat()) return result;
    KeyEventFacts facts;
    facts.qt_key = event.key();
    facts.keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    facts.native_virtual_key = event.nativeVirtualKey();
    facts.native_scan_code = event.nativeScanCode();
    int vk = VirtualKeyOf(facts);
    if (vk == 0) return result;
    const bool up = event.type() == QEvent::KeyRelease;
    const int side = ModifierSideOf(facts.native_virtual_key);
    vk = up ? held.ResolveUp(vk, side) : held.ResolveDown(vk, side);
    result.kind = RawKeyboardEvent::kKeyboard;
    result.up = up ? 1 : 0;
    result.vk = vk;
    result.timestamp = event.timestamp();
    result.name = KeyName(vk);
    // A key the program has no name for is named by its text, as the
    // platform gives it.
    if (result.name.empty()) result.name = event.text().toUpper().toStdString();
    return result;
}

KeyboardListener::KeyboardListener(QWidget& window, Callback callback)
    : window_(&window), callback_(std::move(callback)) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardListener::~KeyboardListener() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool KeyboardListener::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!window_ || !widget || (widget != window_ && !window_->isAncestorOf(widget))) return false;
    // Shortcut overrides and the like come as other event types; only the
    // key itself is reported, once.
    const RawKeyboardEvent raw = ReadKeyboardEvent(*static_cast<QKeyEvent*>(event), held_);
    if (raw.kind == RawKeyboardEvent::kKeyboard && callback_) callback_(raw);
    return true;
}

}  // namespace vantrel
