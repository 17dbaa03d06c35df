/*
 * Builds the archive and setup names from the server version, downloads the archive into the
 * temporary folder, unpacks it there with ExtractZip and reports the setup file. The result rests
 * only on whether that file exists at the end, not on whether the download or the unpacking
 * succeeded.
 */
#include "update/app_download.h"

#include <system_error>

#include "app/paths.h"
#include "update/archive.h"
#include "update/versions.h"

namespace vantrel {

namespace {

constexpr char kSetupPrefix[] = "Mouse-Setup-";
constexpr char kArchiveSuffix[] = ".zip";
constexpr char kSetupSuffix[] = ".exe";
// With base "B" and version "2.1" the request goes to "B//Mouse-Setup-2.1.zip".
constexpr char kUrlJoin[] = "//";  // the server's layout has the doubled slash

}  // namespace

std::optional<std::filesystem::path> DownloadApplication(HttpClient& client, const std::string& upgrade_base,
                                                         const std::string& server_version,
                                                         const std::filesystem::path& temp_folder,
                                                         const DownloadProgress& progress) {
    // The version names files in the temporary folder: one with a separator could name a file elsewhere.
    if (!IsPlainVersionName(server_version)) return std::nullopt;
    const std::string archive_name = kSetupPrefix + server_version + kArchiveSuffix;
    const std::filesystem::path archive = temp_folder / archive_name;
    CreateDirectories(temp_folder);
    std::error_code error;
    // The error_code overload keeps a missing archive from throwing.
    std::filesystem::remove(archive, error);
    // Its outcome is not checked here; the file's presence below decides.
    client.DownloadFile(upgrade_base + kUrlJoin + archive_name, archive, progress);

    if (std::filesystem::is_regular_file(archive, error)) {
        std::string reason;
        // When unpacking fails, the archive stays and the reason is dropped.
        if (ExtractZip(archive, temp_folder, reason)) std::filesystem::remove(archive, error);
    }
    const std::filesystem::path setup = temp_folder / (kSetupPrefix + server_version + kSetupSuffix);
    // A failed check counts as no setup file.
    if (!std::filesystem::is_regular_file(setup, error)) return std::nullopt;
    return setup;
}

}  // namespace vantrel
