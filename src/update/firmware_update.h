#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "update/http_client.h"

namespace vantrel {

class DeviceManager;

// Text ids the update dialog shows with a percent.
constexpr int kTextDownloadingFirmware = 590;
constexpr int kTextPreparingFirmware = 591;
constexpr int kTextUpdatingFirmware = 592;
constexpr int kTextUpdateComplete = 593;
constexpr int kTextFirmwareUpdateFailed = 901;
constexpr int kTextFirmwareTooLarge = 902;
constexpr int kTextUpdateNotAccepted = 904;

// Progress for the update dialog: a text id and a percent. A failure ends
// with its failure text at the percent reached.
using FirmwareProgress = std::function<void(int text_id, int percent)>;

enum class FirmwareOutcome {
    Updated,        // every report was accepted; 593 at 100 %
    NoArchive,      // the download failed; nothing more happened
    NoImage,        // no image, an unreadable or an empty one; the mouse was not touched
    ImageTooLarge,  // 902; refused before anything was sent
    NoChannel,      // 901; no selected device or no update channel on it
    StartRefused,   // 904; no data and no finish report were sent
    DataRefused,    // 904; the transfer stopped, the finish report was still sent
    FinishRefused,  // 904; every data report went over, the finish report did not
    Cancelled,      // 901; the program stopped the transfer between two reports
};

struct FirmwareUpdateResult {
    FirmwareOutcome outcome = FirmwareOutcome::NoImage;
    std::string detail;  // what happened, in a sentence; empty when updated

    bool Ok() const { return outcome == FirmwareOutcome::Updated; }
};

// Where the firmware of the connected model comes from.
struct FirmwareSource {
    std::string firmware_base;          // the model's firmware address
    std::string server_version;         // the version the check found
    std::filesystem::path temp_folder;  // downloads are unpacked here
};

// The firmware update of the selected device: downloads "firmware-<v>.zip"
// from firmware_base + "//mouse//" + that name into the temporary folder
// (download progress to `download_progress`), unpacks it and deletes it once
// unpacked, reads "firmware     -<v>.bin" (five blanks before the dash),
// and streams it over the device's update channel (vendor and product id of
// the selected device, usage page 0xFFEF, usage 0) between a start and a
// finish report. From the channel step on, the image file is deleted
// whatever the mouse answers. The update channel is closed at the end. A
// server version that is not a plain file-name part ends it at once.
FirmwareUpdateResult RunFirmwareUpdate(HttpClient& client, DeviceManager& devices, const FirmwareSource& source,
                                       const FirmwareProgress& progress, const DownloadProgress& download_progress);

// The same update from an image file the user names: no download, no
// unpacking, and the file is left as it is.
FirmwareUpdateResult UpdateFirmwareFromImage(DeviceManager& devices, const std::filesystem::path& image,
                                             const FirmwareProgress& progress);

}  // namespace vantrel
