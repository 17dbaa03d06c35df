#pragma once

#include <QString>
#include <functional>

namespace vantrel {

// Where a dialog gets its words: the text of the current language file for
// a text id (the main window passes a lambda over its Language). An empty
// function, or an id the file lacks, gives an empty text.
using DialogTexts = std::function<QString(int text_id)>;

// The text ids the dialogs show.
namespace dialog_text {
constexpr int kVersion = 17;          // "Version"
constexpr int kOneButtonOk = 20;      // the only button of a one-button box
constexpr int kOk = 23;
constexpr int kCancel = 25;
constexpr int kProfile = 61;          // "Profile", followed by the number
constexpr int kFirmwareUpdate = 551;
constexpr int kSoftwareUpdate = 581;
constexpr int kPreparingFirmware = 591;
constexpr int kDownloadingFile = 900;
constexpr int kImportProfile = 965;
constexpr int kExportProfile = 966;
constexpr int kSaved = 967;
constexpr int kPleaseWait = 968;
constexpr int kChooseColour = 969;
constexpr int kPresetColours = 970;
constexpr int kPreview = 971;
constexpr int kDpi = 972;
constexpr int kKeepConnected = 973;
constexpr int kProductLine = 974;
constexpr int kAbout = 975;
constexpr int kColourTitle = 1210;    // the colour picker's window title
constexpr int kProfilesTitle = 1211;  // the profile chooser's window title
// The programs with a profile of their own (1500 to 1519).
constexpr int kApplications = 1501;
constexpr int kApplicationsHint = 1502;
constexpr int kWhenFocused = 1503;
constexpr int kWhileRunning = 1504;
constexpr int kAddRule = 1505;
constexpr int kRemoveRule = 1506;
constexpr int kProgramName = 1507;
constexpr int kRunningPrograms = 1508;
constexpr int kNoRules = 1509;
constexpr int kProgramNameRefused = 1510;
}  // namespace dialog_text

}  // namespace vantrel
