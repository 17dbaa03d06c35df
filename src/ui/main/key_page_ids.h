#pragma once

// Control and text ids of the buttons page: the picture and the button list
// that choose a button, and the function editor that changes what it does.

#include "ui/main/main_ids.h"

namespace vantrel {

namespace key_id {
constexpr int kPicture = main_id::kMousePicture;  // MouseCtrl: kClick, wparam the key value
constexpr int kList = main_id::kKeyList;          // MouseKeyCtrl: kClick, wparam the key value
constexpr int kKinds = 71;                        // ReporteCtrl: the function kinds, keys KeyFunctionKind
// The function lists (MComboBox, item data the macro_value).
constexpr int kMouseList = 73;
constexpr int kMediaList = 75;
constexpr int kShortcutList = 77;
constexpr int kDpiList = 79;
constexpr int kSpecialList = 81;
constexpr int kMacroList = 83;
// The modifier boxes of the keyboard panel (CCheckButton).
constexpr int kCtrlBox = 85;
constexpr int kShiftBox = 87;
constexpr int kAltBox = 89;
constexpr int kWindowsBox = 91;
constexpr int kCapture = 93;           // MEdit: shows the captured key; listens while focused
constexpr int kListApply = 94;         // applies the shown list's item
constexpr int kKeyboardApply = 95;
constexpr int kParametricApply = 96;
constexpr int kDisable = 97;
constexpr int kRestore = 98;           // the button back to its factory function
constexpr int kFirstParameter = 102;   // NumberEdit: 5 to 255
constexpr int kSecondParameter = 105;  // NumberEdit: 0 to 255
}  // namespace key_id

// Controls the page never looks up again.
namespace key_static_id {
constexpr int kListCard = static_id::kButtonsCard;
constexpr int kEditorCard = -1000;
constexpr int kHint = -1001;
constexpr int kFirstParameterLabel = -1002;
constexpr int kSecondParameterLabel = -1003;
constexpr int kListPanel = -1004;
constexpr int kKeyboardPanel = -1005;
constexpr int kParametricPanel = -1006;
constexpr int kDisabledPanel = -1007;
}  // namespace key_static_id

namespace key_text {
constexpr int kButtonAssignments = main_text::kButtonAssignments;
constexpr int kDisabled = 139;        // also the name of the Disabled kind
constexpr int kParametric = 161;      // the parametric panel's title and its macro_desc
constexpr int kRestoreQuestion = 170;
constexpr int kRestoreCaption = 171;
constexpr int kLockedButton = 175;
constexpr int kLockedCaption = 177;
constexpr int kMouse = 1000;
constexpr int kKeyboard = 1001;
constexpr int kMedia = 1002;
constexpr int kMacro = 1003;
constexpr int kDpi = 1004;
constexpr int kSpecial = 1005;
constexpr int kShortcut = 1006;
constexpr int kApply = 1007;
constexpr int kRestore = 1008;
constexpr int kEditorCaption = 1009;  // "%s": the selected button's name
constexpr int kPressAKey = 1010;
constexpr int kListHint = 1011;
constexpr int kNoMacros = 1012;
constexpr int kKeyboardHint = 1013;
constexpr int kInterval = 1014;
constexpr int kClicks = 1015;
constexpr int kParametricHint = 1016;
constexpr int kDisable = 1017;
constexpr int kDisabledHint = 1018;
}  // namespace key_text

}  // namespace vantrel
