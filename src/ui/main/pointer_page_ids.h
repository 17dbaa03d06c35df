#pragma once

// Control and text ids of the pointer page, in the range the main window
// routes to it.
namespace vantrel {

namespace pointer_id {
constexpr int kDesktopSettings = 149;  // starts the desktop's own mouse settings
constexpr int kSpeed = 255;            // ISlider 0 to 19: speed position + 1
constexpr int kPrecision = 259;        // CCheckButton: "mouse_sensitivity"
constexpr int kApplyLines = 261;       // sends the typed wheel lines (task 22)
constexpr int kLines = 264;            // NumberEdit: lines per notch
constexpr int kScreenMode = 265;       // CRadioButton: one screen per notch
constexpr int kLinesMode = 266;        // CRadioButton: a number of lines per notch
constexpr int kDoubleClick = 268;      // ISlider 0 to 10: 900 - 70 x position ms
}  // namespace pointer_id

// Captions, cards and values nobody looks up again.
namespace pointer_static_id {
constexpr int kPointerCard = -710;
constexpr int kSpeedLabel = -711;
constexpr int kSpeedValue = -712;
constexpr int kDoubleClickCard = -713;
constexpr int kDoubleClickValue = -714;
constexpr int kWheelCard = -715;
constexpr int kDesktopCard = -716;
constexpr int kDesktopText = -717;
constexpr int kNotApplied = -718;
}  // namespace pointer_static_id

namespace pointer_text {
constexpr int kSpeed = 1064;  // shared with the lighting page
constexpr int kMilliseconds = 954;
constexpr int kPointer = 1068;
constexpr int kPrecision = 1069;
constexpr int kScrolling = 1070;
constexpr int kScreenMode = 1071;
constexpr int kLinesMode = 1072;
constexpr int kApply = 1073;
constexpr int kDoubleClick = 1074;
constexpr int kSlow = 1075;
constexpr int kFast = 1076;
constexpr int kDesktopCard = 1077;
constexpr int kDesktopButton = 1078;
constexpr int kDesktopText = 1079;
constexpr int kNotApplied = 1223;  // the desktop's own settings are not changed from here
}  // namespace pointer_text

}  // namespace vantrel
