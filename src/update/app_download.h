#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "update/http_client.h"

namespace vantrel {

// The application update: downloads "Mouse-Setup-<version>.zip" from
// `upgrade_base` + "//" + that name into `temp_folder` (created when
// missing; an old copy of the archive is deleted first), with the download's
// progress to `progress`, unpacks it there and deletes the archive once it
// has unpacked. Returns the path of "Mouse-Setup-<version>.exe" when that
// file exists in `temp_folder` afterwards (also one left by an earlier
// download of the same version), for the caller to hand to the desktop
// before it ends the program; nothing when there is none.
std::optional<std::filesystem::path> DownloadApplication(HttpClient& client, const std::string& upgrade_base,
                                                         const std::string& server_version,
                                                         const std::filesystem::path& temp_folder,
                                                         const DownloadProgress& progress);

}  // namespace vantrel
