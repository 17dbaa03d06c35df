#pragma once

// Keyboard events of one window as the program's consumers want them:
// Windows virtual-key codes with left and right modifiers told apart, the
// keypad keys kept as keypad keys, and the key names users expect
// ("A", "Page Up", "Num 7", "Shift", "RShift"). The macro recorder, the
// key page's capture box and the key edit dialog listen this way.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QKeyEvent;

namespace vantrel {

// One keyboard event of a listener.
struct RawKeyboardEvent {
    static constexpr int kKeyboard = 2;
    int kind = 0;      // kKeyboard, or 0: nothing to report
    int up = 0;        // 0 key down, 1 key up
    int vk = 0;        // Windows virtual-key code
    std::string name;  // KeyName of the code, or what the key's text gives
    std::uint64_t timestamp = 0;  // the window system's time of the event (ms), 0 when unknown
};

// What a key event says about its key, as the platform reports it.
struct KeyEventFacts {
    int qt_key = 0;                      // Qt::Key
    bool keypad = false;                 // Qt::KeypadModifier
    unsigned native_virtual_key = 0;     // the X keysym on X11, 0 when unknown
    unsigned native_scan_code = 0;       // the X keycode on X11, 0 when unknown
};

// The held left and right modifiers, so that a key-up reported with a
// generic code (or none) releases the side that went down.
class HeldModifiers {
public:
    // Resolves a generic Shift, Ctrl, Alt or Windows code (16, 17, 18, 91)
    // of a key-down: the side the platform names, else the left one; the
    // side is remembered as held. Other codes pass through.
    int ResolveDown(int vk, int side_hint);
    // The same for a key-up: the left side when it was held, else the right
    // one; the flag is cleared.
    int ResolveUp(int vk, int side_hint);
    void Clear();

private:
    bool held_[8] = {};  // left and right Shift, Ctrl, Alt, Windows
};

// The virtual-key code of a key: the keypad's keys as keypad codes (96 to
// 111, Num Enter 108) whatever the Num Lock state, letters and digits of
// the US positions (a shifted "1" is still 49), the punctuation keys as
// the OEM codes of a US layout. Modifiers give 16 (Shift), 17 (Ctrl), 18
// (Alt) and 91 (either Windows key) unless the keysym names the side: then
// 160 to 165, 91 or 92. 0 for a key without a code.
int VirtualKeyOf(const KeyEventFacts& facts);

// The side a keysym names for a modifier: 0 none, 1 left, 2 right.
int ModifierSideOf(unsigned native_virtual_key);

// Turns one key event into the program's form; auto-repeated presses and
// keys without a code give kind 0.
RawKeyboardEvent ReadKeyboardEvent(const QKeyEvent& event, HeldModifiers& held);

// Listens to the keyboard of one window (any widget inside it) while it
// lives: every key press and release is turned into a RawKeyboardEvent and
// handed to the callback, and taken away from the widget it was meant for,
// so a captured Space does not also press the focused button. Destroying
// the listener stops it. Only one window's keys are heard: Linux desktops
// do not hand a program the keys of other programs' windows.
class KeyboardListener : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const RawKeyboardEvent&)>;
    KeyboardListener(QWidget& window, Callback callback);
    ~KeyboardListener() override;
    KeyboardListener(const KeyboardListener&) = delete;
    KeyboardListener& operator=(const KeyboardListener&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    Callback callback_;
    HeldModifiers held_;
};

}  // namespace vantrel
