#pragma once

// Window messages of the main window, with the numbers the program has
// always used; they travel as DUI::WindowMessageEvent.
namespace vantrel::message {

constexpr int kTray = 1690;            // lparam the mouse action (kTrayLeftDown, ...)
constexpr int kQuit = 1691;            // with lparam kQuitCode: remove the tray icon, end
constexpr int kUpdateOffer = 1692;     // wparam 1 application, 2 firmware
constexpr int kDownloadProgress = 1694;  // wparam the percent
constexpr int kProfileChosen = 1705;   // wparam 0 switch, 1 import, 2 export; lparam the profile
constexpr int kReloadTexts = 2022;
constexpr int kCommand = 273;          // wparam the command id
constexpr int kDeviceChange = 537;     // a hot-plug event waits in the window's queue

constexpr int kQuitCode = 610;
constexpr int kCommandExit = 100;      // tray menu item
constexpr int kCommandAbout = 102;

constexpr int kTrayLeftDown = 513;
constexpr int kTrayLeftDoubleClick = 515;
constexpr int kTrayRightUp = 517;

}  // namespace vantrel::message
