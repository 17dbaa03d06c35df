#pragma once

#include <optional>
#include <string>

namespace vantrel {

class HttpClient;
class Language;

// What a version check found: the status and label the window shows next
// to the version, and the server's version that a download then asks for.
// With status kVersionNewer the window enables the update control and
// offers the update; otherwise it disables the control.
struct UpdateOffer {
    int status = 0;              // kVersionNewer or kVersionUpToDate
    std::string server_version;  // the server's version text, as kept
    int label_text_id = 0;       // kTextNewVersion or kTextUpToDate
    std::string label;           // the label in the language given to the check
};

// The firmware check: the text at `firmware_base` + "/mouse/version", kept
// when it is not empty and shorter than 10 characters (UTF-16 units), then
// compared with the mouse's version ("%X%02X" of its version bytes). No
// result when the request fails, the text is not kept or the mouse's
// version is empty: the caller then has no server version and leaves its
// status and label as they were.
std::optional<UpdateOffer> CheckFirmwareVersion(HttpClient& client, const std::string& firmware_base,
                                                const std::string& mouse_version, const Language& language);

// The application check: the text at `upgrade_base` + "version" (joined
// directly), kept when shorter than 11 characters, compared with the
// catalogue's application version. No result as for the firmware check.
std::optional<UpdateOffer> CheckApplicationVersion(HttpClient& client, const std::string& upgrade_base,
                                                   const std::string& application_version,
                                                   const Language& language);

}  // namespace vantrel
