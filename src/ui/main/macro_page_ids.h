#pragma once

// Control, menu and text ids of the macro page.
namespace vantrel {

namespace macro_id {
// Macro list card.
constexpr int kMacroList = 156;
constexpr int kNew = 157;
constexpr int kCopy = 158;
constexpr int kDelete = 166;
// Events card.
constexpr int kRecord = 167;
constexpr int kRecordList = 168;
constexpr int kInsert = 169;
constexpr int kArrange = 172;
// Settings card.
constexpr int kClickButton = 174;
constexpr int kPlayTimes = 175;   // play_type 0
constexpr int kPlayHold = 176;    // play_type 1
constexpr int kPlayToggle = 178;  // play_type 2
constexpr int kPlayCount = 181;
constexpr int kDelayNone = 182;      // delay_type 0
constexpr int kDelayRecorded = 183;  // delay_type 1
constexpr int kDelayFixed = 184;     // delay_type 2
constexpr int kDelayValue = 186;
// Macro files.
constexpr int kImport = 187;
constexpr int kExport = 188;
constexpr int kImportAll = 190;
constexpr int kExportAll = 191;
}  // namespace macro_id

// Controls nobody looks up again (cards, captions, labels).
namespace macro_static_id {
constexpr int kListCard = -470;
constexpr int kEventsCard = -471;
constexpr int kSettingsCard = -472;
constexpr int kEventsStatus = -473;
constexpr int kTimesLabel = -474;
constexpr int kDelayCaption = -475;
constexpr int kMsLabel = -476;
constexpr int kClickCaption = -477;
constexpr int kClickHint = -478;
constexpr int kFilesCaption = -479;
constexpr int kEventsHint = -480;
}  // namespace macro_static_id

// The four commands of the macro files.
namespace macro_file_command {
constexpr int kImport = 101;
constexpr int kExport = 102;
constexpr int kImportAll = 105;
constexpr int kExportAll = 106;
}  // namespace macro_file_command

// Items of the record list menu.
namespace record_menu {
constexpr int kMoveTop = 100;
constexpr int kMoveUp = 101;
constexpr int kMoveDown = 102;
constexpr int kMoveBottom = 103;
constexpr int kClear = 104;
}  // namespace record_menu

// Items of the insert menu.
namespace insert_menu {
constexpr int kKey = 101;
constexpr int kDelay = 103;
constexpr int kLeftClick = 105;
constexpr int kMiddleClick = 106;
constexpr int kRightClick = 107;
}  // namespace insert_menu

namespace macro_text {
constexpr int kCopyWord = 31;
constexpr int kMacros = 74;
constexpr int kCustom = 351;
constexpr int kRecordingStopped = 355;
constexpr int kRecord = 358;
constexpr int kStop = 359;
constexpr int kCannotInsert = 368;
constexpr int kEventLimit = 386;
constexpr int kSelectMacro = 387;
constexpr int kInsertKey = 397;
constexpr int kInsertDelay = 398;
constexpr int kLeftClick = 415;
constexpr int kMiddleClick = 416;
constexpr int kRightClick = 417;
constexpr int kNew = 1020;
constexpr int kDelete = 1021;
constexpr int kImport = 1022;
constexpr int kExport = 1023;
constexpr int kImportAll = 1024;
constexpr int kExportAll = 1025;
constexpr int kEvents = 1026;
constexpr int kInsert = 1027;
constexpr int kArrange = 1028;
constexpr int kMoveTop = 1029;
constexpr int kMoveUp = 1030;
constexpr int kMoveDown = 1031;
constexpr int kMoveBottom = 1032;
constexpr int kClearAll = 1033;
constexpr int kPlayback = 1034;
constexpr int kPlayTimes = 1035;
constexpr int kTimes = 1036;
constexpr int kPlayHold = 1037;
constexpr int kPlayToggle = 1038;
constexpr int kRecordingDelays = 1039;
constexpr int kNoDelays = 1040;
constexpr int kRecordedDelays = 1041;
constexpr int kFixedDelay = 1042;
constexpr int kSelectedClick = 1043;
constexpr int kClickHint = 1044;
constexpr int kEventCount = 1045;      // "%d events"
constexpr int kRecordingHint = 1048;
constexpr int kEmptyHint = 1049;
constexpr int kFiles = 1047;
}  // namespace macro_text

}  // namespace vantrel
