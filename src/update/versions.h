#pragma once

#include <string>

namespace vantrel {

class Language;

// Version statuses, as the window keeps them for the application and for
// the firmware.
constexpr int kVersionNotChecked = 0;
constexpr int kVersionNewer = 1;     // a newer version is published
constexpr int kVersionUpToDate = 2;
constexpr int kVersionUnreachable = 3;  // the update server gave no answer

// Text ids of the version labels.
constexpr int kTextUpToDate = 580;
constexpr int kTextNewVersion = 582;
constexpr int kTextServerUnreachable = 1222;

// The local version against the server's. Both are split at "." and the
// parts compared in order as decimal numbers (leading digits; a part without
// any counts as 0). 2 when the part counts differ, else 1 at the first part
// where the local one is smaller, -1 where it is larger, 0 when all are
// equal. Above 0 means that the server publishes a newer version.
int CompareVersions(const std::string& local, const std::string& server);

// A firmware version text as the user reads it: its first character, a dot
// and its last two characters ("106" gives "1.06"). Characters are code
// points; a text of fewer than three shows the overlapping parts as they
// are ("5" gives "5.5").
std::string DottedFirmwareVersion(const std::string& server_version);

// Whether a server's version text can go into a file name as it is: no
// folder separators and no NUL, so "firmware-<version>.zip" stays a name in
// the temporary folder.
bool IsPlainVersionName(const std::string& version);

// The firmware version label: "<text 582>: V1.06" for a newer version,
// text 580 otherwise. Texts come from `language`, so the label can be made
// again in another language.
std::string FirmwareVersionLabel(int status, const std::string& server_version, const Language& language);

// The application version label: "<text 582>: v<server version>" for a
// newer version, text 580 otherwise.
std::string ApplicationVersionLabel(int status, const std::string& server_version, const Language& language);

}  // namespace vantrel
