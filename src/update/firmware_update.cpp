#include "update/firmware_update.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "app/paths.h"
#include "devices/device_manager.h"
#include "protocol/update_reports.h"
#include "update/archive.h"
#include "update/versions.h"

namespace vantrel {

namespace {

constexpr char kArchivePrefix[] = "firmware-";
constexpr char kArchiveSuffix[] = ".zip";
constexpr char kImagePrefix[] = "firmware     -";  // five blanks before the dash: the server's name
constexpr char kImageSuffix[] = ".bin";
constexpr char kUrlMiddle[] = "//mouse//";         // the server's layout has the doubled slashes

// The update channel of a mouse.
constexpr unsigned kUpdateUsagePage = 0xFFEF;
constexpr unsigned kUpdateUsage = 0x0000;

// The mouse needs a moment after the first two data reports before it takes them at full pace.
constexpr std::size_t kPausedPackets = 2;
constexpr auto kFirstPacketsPause = std::chrono::milliseconds(10);

// Percent shown with each step.
constexpr int kPercentDownloading = 5;
constexpr int kPercentUnpacking = 7;
constexpr int kPercentImageRead = 10;
constexpr int kPercentDone = 100;

// Shows progress and keeps the percent reached, for a failure text.
class Reporter {
public:
    explicit Reporter(const FirmwareProgress& progress) : progress_(progress) {}

    // A step the window already shows (the same text at the same percent)
    // is not told again: most data reports move the percent by nothing.
    void Show(int text_id, int percent) {
        if (text_id == text_id_ && percent == percent_) return;
        text_id_ = text_id;
        percent_ = percent;
        if (progress_) progress_(text_id, percent);
    }
    void Fail(int text_id) { Show(text_id, std::max(percent_, 0)); }

private:
    const FirmwareProgress& progress_;
    int text_id_ = 0;
    int percent_ = -1;
};

// The update channel for the life of the object; closed when it goes.
class ChannelScope {
public:
    ChannelScope(DeviceManager& devices, std::unique_ptr<HidDevice> channel) : devices_(devices) {
        devices_.SetUpdateChannel(std::move(channel));
    }
    ~ChannelScope() { devices_.SetUpdateChannel(nullptr); }
    ChannelScope(const ChannelScope&) = delete;
    ChannelScope& operator=(const ChannelScope&) = delete;

private:
    DeviceManager& devices_;
};

FirmwareUpdateResult Outcome(FirmwareOutcome outcome, std::string detail = {}) { return {outcome, std::move(detail)}; }

// The failure text the dialog ends with; 0 for an end without one.
int FailureText(FirmwareOutcome outcome) {
    switch (outcome) {
        case FirmwareOutcome::ImageTooLarge: return kTextFirmwareTooLarge;
        case FirmwareOutcome::NoChannel:
        case FirmwareOutcome::Cancelled: return kTextFirmwareUpdateFailed;
        case FirmwareOutcome::StartRefused:
        case FirmwareOutcome::DataRefused:
        case FirmwareOutcome::FinishRefused: return kTextUpdateNotAccepted;
        default: return 0;
    }
}

// The whole image file, or at most one byte more than an image may have
// (enough to refuse it without reading a huge file).
std::optional<std::vector<std::uint8_t>> ReadImage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> image(kMaxImageBytes + 1);
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (in.bad()) return std::nullopt;
    image.resize(static_cast<std::size_t>(in.gcount()));
    return image;
}

constexpr const char* kStoppedDetail = "the update was stopped before it finished";

std::string DataReportFailure(std::size_t packet) {
    const std::size_t first = packet * kBlocksPerReport;
    return "the data report with blocks " + std::to_string(first) + " to " +
           std::to_string(first + kBlocksPerReport - 1) + " of the firmware image was not accepted";
}

// Every data report in order; after each full one the percent moves.
bool SendImage(DeviceManager& devices, std::span<const std::uint8_t> image, Reporter& reporter, std::string& detail) {
    const std::size_t full_packets = image.size() / kImageBytesPerReport;
    const std::size_t count = DataReportCount(image.size());
    for (std::size_t packet = 0; packet < count; ++packet) {
        if (devices.Cancelled()) {
            detail = kStoppedDetail;
            return false;
        }
        UpdateReport report = *MakeDataReport(image, packet);
        if (!devices.ExchangeUpdate(report.data(), report.size())) {
            detail = DataReportFailure(packet);
            return false;
        }
        if (packet == full_packets) break;  // the tail ends the image
        if (packet < kPausedPackets) std::this_thread::sleep_for(kFirstPacketsPause);
        reporter.Show(kTextUpdatingFirmware, ProgressPercent(packet + 1, image.size()));
    }
    return true;
}

FirmwareUpdateResult SendToDevice(DeviceManager& devices, std::span<const std::uint8_t> image, Reporter& reporter) {
    unsigned vid = 0;
    unsigned pid = 0;
    std::unique_ptr<HidDevice> channel;
    if (devices.CurrentIds(vid, pid)) channel = devices.OpenUpdateChannel(vid, pid, kUpdateUsagePage, kUpdateUsage);
    const bool have_channel = channel != nullptr;
    ChannelScope scope(devices, std::move(channel));  // the channel is closed again on every way out
    if (!have_channel) return Outcome(FirmwareOutcome::NoChannel, "the selected mouse has no firmware-update channel");

    UpdateReport start = MakeStartReport();
    if (!devices.ExchangeUpdate(start.data(), start.size())) {
        return Outcome(FirmwareOutcome::StartRefused, "the mouse did not accept the start of the update");
    }
    std::string detail;
    const bool sent = SendImage(devices, image, reporter, detail);
    UpdateReport finish = MakeFinishReport();  // also after a refused data report: the mouse leaves update mode
    const bool finished = devices.ExchangeUpdate(finish.data(), finish.size());
    if (!sent && devices.Cancelled()) return Outcome(FirmwareOutcome::Cancelled, kStoppedDetail);
    if (!sent) return Outcome(FirmwareOutcome::DataRefused, detail);
    if (!finished) return Outcome(FirmwareOutcome::FinishRefused, "the mouse did not accept the end of the update");
    return Outcome(FirmwareOutcome::Updated);
}

// From the image file on: read it, send it, and delete it afterwards when it
// is a downloaded one.
FirmwareUpdateResult UpdateFromFile(DeviceManager& devices, const std::filesystem::path& file, bool delete_after,
                                    Reporter& reporter) {
    const std::optional<std::vector<std::uint8_t>> image = ReadImage(file);
    if (!image) return Outcome(FirmwareOutcome::NoImage, "the firmware image \"" + file.string() + "\" cannot be read");
    if (image->empty()) {
        return Outcome(FirmwareOutcome::NoImage, "the firmware image \"" + file.string() + "\" is empty");
    }
    // Block numbers are 16 bits: a larger image is refused before the mouse sees any of it.
    if (!ImageFitsUpdate(image->size())) {
        reporter.Fail(kTextFirmwareTooLarge);
        return Outcome(FirmwareOutcome::ImageTooLarge, "the firmware image is larger than " +
                                                           std::to_string(kMaxImageBytes) + " bytes");
    }
    reporter.Show(kTextPreparingFirmware, kPercentImageRead);

    FirmwareUpdateResult result = SendToDevice(devices, *image, reporter);
    if (delete_after) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    // A refused report ends with a failure text, not with "complete" at 100 %.
    if (result.Ok()) {
        reporter.Show(kTextUpdateComplete, kPercentDone);
    } else {
        reporter.Fail(FailureText(result.outcome));
    }
    return result;
}

}  // namespace

FirmwareUpdateResult RunFirmwareUpdate(HttpClient& client, DeviceManager& devices, const FirmwareSource& source,
                                       const FirmwareProgress& progress, const DownloadProgress& download_progress) {
    Reporter reporter(progress);
    reporter.Show(kTextDownloadingFirmware, kPercentDownloading);
    // The version names files in the temporary folder: one with a separator could name a file elsewhere.
    if (!IsPlainVersionName(source.server_version)) {
        return Outcome(FirmwareOutcome::NoArchive, "the server's firmware version is not usable as a file name");
    }
    const std::string archive_name = kArchivePrefix + source.server_version + kArchiveSuffix;
    const std::filesystem::path archive = source.temp_folder / archive_name;
    CreateDirectories(source.temp_folder);
    std::error_code error;
    std::filesystem::remove(archive, error);
    client.DownloadFile(source.firmware_base + kUrlMiddle + archive_name, archive, download_progress);
    if (!std::filesystem::is_regular_file(archive, error)) {
        return Outcome(FirmwareOutcome::NoArchive, "the firmware archive could not be downloaded");
    }

    reporter.Show(kTextPreparingFirmware, kPercentUnpacking);
    std::string reason;
    const bool unpacked = ExtractZip(archive, source.temp_folder, reason);
    if (unpacked) std::filesystem::remove(archive, error);  // a failed archive stays for a look at it
    const std::filesystem::path image = source.temp_folder / (kImagePrefix + source.server_version + kImageSuffix);
    FirmwareUpdateResult result = UpdateFromFile(devices, image, true, reporter);
    if (!unpacked && result.outcome == FirmwareOutcome::NoImage) {
        result.detail = "the firmware archive did not unpack: " + reason;
    }
    return result;
}

FirmwareUpdateResult UpdateFirmwareFromImage(DeviceManager& devices, const std::filesystem::path& image,
                                             const FirmwareProgress& progress) {
    Reporter reporter(progress);
    return UpdateFromFile(devices, image, false, reporter);
}

}  // namespace vantrel
