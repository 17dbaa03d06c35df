#pragma once

// Control and text ids of the main window's own parts: the frame, the home
// page, the device panel, the buttons page and the application settings.
// The DPI page keeps its own (dpi_page_support.h).
namespace vantrel {

namespace main_id {
// Caption band.
constexpr int kWebsiteLink = 37;
constexpr int kClose = 38;
constexpr int kMinimise = 39;
constexpr int kSettings = 40;
constexpr int kMaximise = 41;
// Device panel.
constexpr int kProfileButton = 45;
constexpr int kPanelRestore = 46;
// Tab strip.
constexpr int kTabs = 48;
// Home page.
constexpr int kDeviceList = 57;
constexpr int kDeviceListClearA = 60;
constexpr int kDeviceListClearB = 61;
// Application settings.
constexpr int kAppUpdate = 248;
constexpr int kFirmwareUpdate = 249;
constexpr int kSettingsRestore = 250;
constexpr int kReturn = 273;
constexpr int kCheckVersions = 276;
constexpr int kButtonsRestore = 277;
constexpr int kLanguageList = 279;
constexpr int kAutorun = 281;
constexpr int kStartMinimised = 282;
constexpr int kCloseToTray = 286;
constexpr int kCloseExits = 287;
constexpr int kWebsite = 289;
constexpr int kFeedback = 290;
constexpr int kQuestions = 291;
constexpr int kDesktopNotifications = 292;
// Buttons page.
constexpr int kMousePicture = 67;
constexpr int kKeyList = 68;
}  // namespace main_id

// Controls nobody looks up again (pictures, captions, cards, page areas).
// They take ids below zero, away from the DPI page's -1 to -99.
namespace static_id {
constexpr int kLogo = -200;
constexpr int kModelPicture = -201;
constexpr int kHomeArea = -210;
constexpr int kHomeTitle = -211;
constexpr int kHomeStatus = -212;
constexpr int kHomeHint = -213;
constexpr int kStateCard = -214;
constexpr int kStateTitle = -215;
constexpr int kStateText = -216;
constexpr int kStateAnimation = -217;
constexpr int kPageStack = -220;
constexpr int kButtonsArea = -221;
constexpr int kDpiArea = -222;
constexpr int kMacroArea = -223;
constexpr int kLightingArea = -224;
constexpr int kPointerArea = -226;
constexpr int kButtonsCard = -225;
constexpr int kPanel = -230;
constexpr int kPanelModel = -231;
constexpr int kPanelStatus = -232;
constexpr int kPanelState = -233;
constexpr int kPanelBattery = -234;
constexpr int kPanelBatteryText = -235;
constexpr int kPanelProfileCaption = -236;
constexpr int kPanelRuleNote = -237;
constexpr int kSettingsArea = -240;
constexpr int kSettingsTitle = -241;
constexpr int kGeneralCard = -242;
constexpr int kLanguageLabel = -243;
constexpr int kCloseLabel = -244;
constexpr int kStartupCard = -245;
constexpr int kUpdatesCard = -246;
constexpr int kAppVersionLabel = -247;
constexpr int kAppVersion = -248;
constexpr int kAppStatus = -249;
constexpr int kFirmwareVersionLabel = -250;
constexpr int kFirmwareVersion = -251;
constexpr int kFirmwareStatus = -252;
constexpr int kMouseCard = -253;
constexpr int kRestoreText = -254;
constexpr int kSupportCard = -255;
constexpr int kCopyright = -256;
constexpr int kNoTrayNote = -257;
}  // namespace static_id

namespace main_text {
constexpr int kClose = 5;
constexpr int kMinimise = 6;
constexpr int kMaximise = 7;
constexpr int kSettings = 11;
constexpr int kExit = 12;
constexpr int kVersion = 17;
constexpr int kReceiverNoMouse = 50;
constexpr int kWiredMode = 51;
constexpr int kWirelessMode = 52;
constexpr int kNotAttached = 56;
constexpr int kNotice = 57;
constexpr int kWakeMouse = 58;
constexpr int kMouseNotFound = 59;
constexpr int kTabHome = 71;  // 71 to 76: the six tab items
constexpr int kFirmwareUpdate = 551;
constexpr int kRestoreQuestion = 570;
constexpr int kRestoreCaption = 571;
constexpr int kConnectFirst = 576;
constexpr int kUpToDate = 580;
constexpr int kSoftwareUpdate = 581;
constexpr int kNewVersion = 582;
constexpr int kInstallNow = 583;
constexpr int kDownloadingFirmware = 590;
constexpr int kLanguageName = 906;  // each language file's own name for its language
constexpr int kLanguage = 907;
constexpr int kWhenClosed = 908;
constexpr int kCloseToTray = 909;
constexpr int kCloseExits = 910;
constexpr int kAutorun = 911;
constexpr int kStartMinimised = 912;
constexpr int kCheckVersions = 913;
constexpr int kSoftwareVersion = 914;
constexpr int kFirmwareVersion = 915;
constexpr int kRestoreDescription = 916;
constexpr int kBack = 917;
constexpr int kWebsite = 918;
constexpr int kFeedback = 919;
constexpr int kQuestions = 920;
constexpr int kNoMouse = 921;
constexpr int kNoMouseHint = 922;
constexpr int kConnected = 923;
constexpr int kNotConnected = 924;
constexpr int kDevices = 925;
constexpr int kDevicesHint = 926;
constexpr int kGeneral = 927;
constexpr int kStartup = 928;
constexpr int kUpdates = 929;
constexpr int kSupport = 930;
constexpr int kUpdateButton = 931;
constexpr int kActiveProfile = 932;
constexpr int kBattery = 933;
constexpr int kRestoreButton = 934;
constexpr int kMouse = 935;
constexpr int kAppSettings = 936;
constexpr int kButtonAssignments = 937;
constexpr int kNotAvailable = 939;
// A file chosen for an import that is not one, and why.
constexpr int kImportFailed = 1200;
constexpr int kNotAProfile = 1201;         // "%s" could not be read as a profile
constexpr int kNotAMacroFile = 1202;       // "%s" could not be read as a macro file
constexpr int kFileUnreadable = 1203;
constexpr int kFileNotXml = 1204;
constexpr int kOtherProfileRoot = 1205;
constexpr int kOtherMacroRoot = 1206;
constexpr int kNoTray = 1220;              // why minimising to the tray is not offered
constexpr int kCheckingVersions = 1221;
constexpr int kServerUnreachable = 1222;
constexpr int kNameRefused = 1230;         // a name of 1 to 64 characters
constexpr int kRename = 1231;
constexpr int kMacroInUse = 1240;          // "%s" is used by these buttons:
constexpr int kDeleteReleases = 1241;
constexpr int kDeleteMacro = 1242;
constexpr int kButtonInProfile = 1243;     // "%s" of button, "%s" of profile
constexpr int kMoreButtons = 1244;         // "%d" more
constexpr int kDesktopNotifications = 1400;
// Per-application profiles take 1500 to 1519; the rest are the dialog's.
constexpr int kChosenByRule = 1500;        // "%s" the application whose rule chose the profile
}  // namespace main_text

}  // namespace vantrel
