/*
 * Runs firmware updates against an emulated mouse served by emu::EmuServer and opened through
 * DeviceManager over the HID backend pointed at the emulator's folder. The image-file cases drive
 * UpdateFirmwareFromImage directly. The download cases drive RunFirmwareUpdate, which fetches an
 * archive published for a version on a loopback HTTP server. Both paths report (text id, percent)
 * steps through a recorder, and the cases compare those steps in full. After each run the
 * emulator's state JSON is parsed to check the blocks and bytes that arrived, their SHA-256 and
 * CRC errors, or that nothing started.
 */
#include "update/firmware_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "devices/device_manager.h"
#include "devices/hid_backend.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "emu/sha256.h"
#include "protocol/update_reports.h"
#include "support/http_test_server.h"
#include "support/test_support.h"
#include "update/test_zip.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using Step = std::pair<int, int>;  // text id, percent

// Used both to find the emulator preset and to register and select the device, with the vendor and
// wired product ids below.
constexpr int kModel = 101;
constexpr unsigned kVid = 0x1209;
constexpr unsigned kWiredPid = 0x0001;

std::string Image(std::size_t size) {
    std::string image(size, '\0');
    // Byte i is (31·i + 7) mod 256, so neighbouring bytes differ and a misplaced or repeated block
    // changes the digest.
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return image;
}

// SHA-256 of the image as the mouse receives it: padded with 0xFF to whole blocks.
std::string SentDigest(std::string image) {
    // Rounds up to whole blocks: (size + B − 1) / B · B with B = kFirmwareBlockBytes, filling the
    // gap with 0xFF.
    image.resize((image.size() + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes * kFirmwareBlockBytes, '\xFF');
    emu::Sha256 hash;
    hash.Update(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
    return hash.HexDigest();
}

// The "firmware" object of the emulator's state.
struct FirmwareState {
    // Defaults stay in place when the state has no firmware object: not started and counts of −1.
    bool started = false;
    bool finished = false;
    int blocks = -1;
    long bytes = -1;
    std::string sha256;
    int crc_errors = -1;
};

// Returns the text between "name": and the next comma or closing brace, without surrounding
// quotes; in {"blocks":7,"sha256":"ab"} it gives "7" for blocks and "ab" for sha256, and an empty
// string for a missing name.
std::string JsonField(const std::string& object, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = object.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size();
    std::string value = object.substr(start, object.find_first_of(",}", start) - start);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

FirmwareState ReadFirmwareState(emu::EmuServer& server) {
    const std::string json = server.StateJson();
    const std::size_t at = json.find("\"firmware\":{");
    FirmwareState state;
    if (at == std::string::npos) return state;
    // The key "firmware":{ is 12 characters, so at + 11 is its opening brace, and the length
    // reaches through the first closing brace after it: the object with both braces.
    const std::string object = json.substr(at + 11, json.find('}', at) - at - 10);
    state.started = JsonField(object, "started") == "true";
    state.finished = JsonField(object, "finished") == "true";
    state.blocks = std::stoi(JsonField(object, "blocks"));
    state.bytes = std::stol(JsonField(object, "bytes"));
    state.sha256 = JsonField(object, "sha256");
    state.crc_errors = std::stoi(JsonField(object, "crc_errors"));
    return state;
}

// The expected dialog steps while the data reports of an image go out.
// The percents of the data reports, each told once: a report that leaves
// the percent where it was is not told again.
std::vector<Step> DataSteps(std::size_t image_size) {
    std::vector<Step> steps;
    // Only whole reports are counted, so the tail of an image adds no step; a percent equal to the
    // previous one is skipped.
    for (std::size_t packet = 1; packet <= image_size / kImageBytesPerReport; ++packet) {
        const Step step(kTextUpdatingFirmware, ProgressPercent(packet, image_size));
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    return steps;
}

std::vector<Step> Joined(std::vector<Step> first, const std::vector<Step>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class FirmwareUpdateTest : public ::testing::Test {
protected:
    // The emulator is started with the wired configuration of the model's preset before the
    // manager reopens its devices, and the final assertion checks that selecting the model found
    // the emulated mouse.
    void SetUp() override {
        emu::EmuServerOptions options;
        options.dir = dir_ / "emu";
        const emu::MousePreset* preset = emu::FindPreset(kModel);
        ASSERT_NE(preset, nullptr);
        options.mouse = *emu::ConfigFor(*preset, emu::LinkMode::kWired);
        // server_ and devices_ are optional so they can be built here, once the emulator's options
        // and folder are known.
        server_.emplace(options);
        ASSERT_TRUE(server_->Start());
        devices_.emplace(MakeHidBackend(options.dir));
        devices_->AddSupportedModel(kVid, kWiredPid, "", kModel, 0, std::string(preset->model_id));
        devices_->ReopenDevices();
        devices_->SelectDevice(kModel);
        ASSERT_NE(devices_->GetCurrentDevice(), nullptr);
    }

    FirmwareUpdateResult FromImage(const std::string& image) {
        // Every call writes the image to the same file under dir_.
        const fs::path file = dir_ / "image.bin";
        test::WriteFileBytes(file, image);
        return UpdateFirmwareFromImage(*devices_, file, Recorder());
    }

    FirmwareProgress Recorder() {
        // Captures this, so steps_ keeps growing across every update a case runs.
        return [this](int text_id, int percent) { steps_.emplace_back(text_id, percent); };
    }

    void ExpectReceived(const std::string& image) {
        const FirmwareState state = ReadFirmwareState(*server_);
        // Whole blocks rounded up, as SentDigest pads them; e.g. 100 bytes give 7 blocks when, as
        // the counts below show, 96 bytes are six.
        const std::size_t blocks = (image.size() + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes;
        EXPECT_TRUE(state.started);
        EXPECT_TRUE(state.finished);
        EXPECT_EQ(state.blocks, static_cast<int>(blocks));
        EXPECT_EQ(state.bytes, static_cast<long>(blocks * kFirmwareBlockBytes));
        EXPECT_EQ(state.sha256, SentDigest(image));
        EXPECT_EQ(state.crc_errors, 0);
    }

    test::TempDir dir_;
    std::optional<emu::EmuServer> server_;
    std::optional<DeviceManager> devices_;
    std::vector<Step> steps_;
};

// --- From an image file ------------------------------------------------------

TEST_F(FirmwareUpdateTest, AHundredByteImageArrivesPaddedToWholeBlocks) {
    const std::string image = Image(100);
    const FirmwareUpdateResult result = FromImage(image);
    EXPECT_TRUE(result.Ok()) << result.detail;
    ExpectReceived(image);
    EXPECT_EQ(ReadFirmwareState(*server_).blocks, 7);  // two full reports and a tail of one block
    // Two whole reports give 55 and then 100; the four-byte tail posts no step of its own.
    EXPECT_EQ(steps_, (std::vector<Step>{{kTextPreparingFirmware, 10},
                                         {kTextUpdatingFirmware, 55},
                                         {kTextUpdatingFirmware, 100},
                                         {kTextUpdateComplete, 100}}));
}

TEST_F(FirmwareUpdateTest, ANinetySixByteImageNeedsNoTail) {
    const std::string image = Image(96);
    EXPECT_TRUE(FromImage(image).Ok());
    ExpectReceived(image);
    // Two whole reports and no tail make six blocks, so each report carries three blocks.
    EXPECT_EQ(ReadFirmwareState(*server_).blocks, 6);
    EXPECT_EQ(steps_, (std::vector<Step>{{kTextPreparingFirmware, 10},
                                         {kTextUpdatingFirmware, 55},
                                         {kTextUpdatingFirmware, 100},
                                         {kTextUpdateComplete, 100}}));
}

TEST_F(FirmwareUpdateTest, A4800ByteImageReaches100AfterItsLastFullReport) {
    const std::string image = Image(4800);
    EXPECT_TRUE(FromImage(image).Ok());
    ExpectReceived(image);
    // Built with DataSteps rather than written out, since 4800 bytes give one updating step per
    // distinct percent.
    const std::vector<Step> expected = Joined(Joined({{kTextPreparingFirmware, 10}}, DataSteps(4800)),
                                              {{kTextUpdateComplete, 100}});
    EXPECT_EQ(steps_, expected);
    ASSERT_GE(steps_.size(), 2u);
    // The last whole report already reaches 100 before the completion text.
    EXPECT_EQ(steps_[steps_.size() - 2], Step(kTextUpdatingFirmware, 100));
}

TEST_F(FirmwareUpdateTest, AnImageShorterThanOneReportIsOnlyATail) {
    const std::string image = Image(20);
    EXPECT_TRUE(FromImage(image).Ok());
    ExpectReceived(image);
    // Under one report there is no updating step at all, yet ExpectReceived still sees the whole
    // padded blocks.
    EXPECT_EQ(steps_, (std::vector<Step>{{kTextPreparingFirmware, 10}, {kTextUpdateComplete, 100}}));
}

TEST_F(FirmwareUpdateTest, TheUsersImageFileStays) {
    FromImage(Image(100));
    // An update from a user's file leaves that file in place, unlike a downloaded image.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "image.bin"), Image(100));
}

TEST_F(FirmwareUpdateTest, TheUpdateChannelIsClosedAfterwards) {
    EXPECT_TRUE(FromImage(Image(100)).Ok());
    EXPECT_FALSE(devices_->HasUpdateChannel());
}

TEST_F(FirmwareUpdateTest, AnImageLargerThanTheBlockNumbersReachIsRefusedBeforeAnythingIsSent) {
    // One byte over the cap: the only step is the too-large text, the emulator sees no start and
    // the file is kept.
    const FirmwareUpdateResult result = FromImage(Image(kMaxImageBytes + 1));
    EXPECT_EQ(result.outcome, FirmwareOutcome::ImageTooLarge);
    EXPECT_FALSE(ReadFirmwareState(*server_).started);
    ASSERT_FALSE(steps_.empty());
    EXPECT_EQ(steps_.back().first, kTextFirmwareTooLarge);
    EXPECT_EQ(steps_.size(), 1u);
    EXPECT_TRUE(fs::exists(dir_ / "image.bin"));
}

TEST_F(FirmwareUpdateTest, AnEmptyImageEndsSilently) {
    // An empty file, like a missing one in the next case, gives NoImage with no step at all.
    const FirmwareUpdateResult result = FromImage("");
    EXPECT_EQ(result.outcome, FirmwareOutcome::NoImage);
    EXPECT_TRUE(steps_.empty());
    EXPECT_FALSE(ReadFirmwareState(*server_).started);
}

TEST_F(FirmwareUpdateTest, AMissingImageEndsSilently) {
    const FirmwareUpdateResult result = UpdateFirmwareFromImage(*devices_, dir_ / "none.bin", Recorder());
    EXPECT_EQ(result.outcome, FirmwareOutcome::NoImage);
    EXPECT_TRUE(steps_.empty());
    EXPECT_FALSE(ReadFirmwareState(*server_).started);
}

TEST_F(FirmwareUpdateTest, WithoutASelectedDeviceNothingIsSent) {
    // No device of this model is attached, so there is no update channel; the failure text appears
    // at 10.
    devices_->SelectDevice(102);  // not attached
    const FirmwareUpdateResult result = FromImage(Image(100));
    EXPECT_EQ(result.outcome, FirmwareOutcome::NoChannel);
    EXPECT_EQ(steps_.back(), Step(kTextFirmwareUpdateFailed, 10));
    EXPECT_FALSE(ReadFirmwareState(*server_).started);
}

TEST_F(FirmwareUpdateTest, ARefusedDataReportEndsWithAFailureText) {
    // The emulator unplugs after three reports, so the third, the second data report, is refused.
    ASSERT_TRUE(server_->SetFault({emu::FaultKind::kUnplugAfter, 3}));  // start and two data reports
    const FirmwareUpdateResult result = FromImage(Image(4800));
    EXPECT_EQ(result.outcome, FirmwareOutcome::DataRefused);
    EXPECT_NE(result.detail.find("was not accepted"), std::string::npos) << result.detail;
    ASSERT_FALSE(steps_.empty());
    EXPECT_EQ(steps_.back().first, kTextUpdateNotAccepted);
    // The failure percent is no higher than the one two whole reports would reach.
    EXPECT_LE(steps_.back().second, ProgressPercent(2, 4800));
    for (const Step& step : steps_) EXPECT_NE(step.first, kTextUpdateComplete);
    const FirmwareState state = ReadFirmwareState(*server_);
    EXPECT_TRUE(state.started);
    EXPECT_FALSE(state.finished);
    // At most two data reports of three blocks each arrived before the unplug.
    EXPECT_LE(state.blocks, 6);
    // The channel is closed after a failed update too.
    EXPECT_FALSE(devices_->HasUpdateChannel());
}

// --- The whole update from the server --------------------------------------

class FirmwareDownloadTest : public FirmwareUpdateTest {
protected:
    void SetUp() override {
        // Runs the device setup first, so the HTTP cases start with the emulated mouse selected.
        FirmwareUpdateTest::SetUp();
        ASSERT_TRUE(http_.Running());
    }

    void Publish(const std::string& version, const std::vector<test::ZipEntrySpec>& entries) {
        const fs::path zip = dir_ / "published.zip";
        ASSERT_TRUE(test::WriteZip(zip, entries));
        // Published under the base path followed by //mouse//firmware-<version>.zip, with the
        // doubled slashes the update asks for.
        http_.SetRoute("/fw//mouse//firmware-" + version + ".zip", test::HttpRoute::Ok(test::ReadFileBytes(zip)));
    }

    FirmwareUpdateResult Run(const std::string& version) {
        // The base URL, the version and the temp folder into which the archive is downloaded and
        // unpacked.
        FirmwareSource source{http_.Url("/fw"), version, temp_};
        return RunFirmwareUpdate(client_, *devices_, source, Recorder(),
                                 [this](int percent) { downloads_.push_back(percent); });
    }

    // Declared before http_ and client_, so the variable is set before either is built; temp_ may
    // use dir_ because base members are built first.
    test::ScopedEnv no_proxy_{"no_proxy", "*"};
    test::HttpTestServer http_;
    HttpClient client_;
    fs::path temp_ = dir_ / "Vantrel Files" / "temp";
    std::vector<int> downloads_;
};

TEST_F(FirmwareDownloadTest, DownloadsUnpacksAndSendsThePublishedImage) {
    const std::string image = Image(100);
    Publish("106", {{"firmware     -106.bin", image}, {"notes.txt", "release notes"}});
    const FirmwareUpdateResult result = Run("106");
    EXPECT_TRUE(result.Ok()) << result.detail;
    ExpectReceived(image);
    // The download posts 5, unpacking posts 7, and the image steps follow from 10 as in the
    // image-file cases.
    EXPECT_EQ(steps_, (std::vector<Step>{{kTextDownloadingFirmware, 5},
                                         {kTextPreparingFirmware, 7},
                                         {kTextPreparingFirmware, 10},
                                         {kTextUpdatingFirmware, 55},
                                         {kTextUpdatingFirmware, 100},
                                         {kTextUpdateComplete, 100}}));
    // The HttpClient's own percents for the download, with no intermediate steps for a body this
    // small.
    EXPECT_EQ(downloads_, (std::vector<int>{0, 2, 8, 10, 100}));
    // After success the archive and the image are deleted, while other unpacked files such as
    // notes.txt remain.
    EXPECT_FALSE(fs::exists(temp_ / "firmware-106.zip"));
    EXPECT_FALSE(fs::exists(temp_ / "firmware     -106.bin"));
    EXPECT_TRUE(fs::exists(temp_ / "notes.txt"));
}

TEST_F(FirmwareDownloadTest, AsksForTheArchiveWithTheDoubledSlashes) {
    Publish("106", {{"firmware     -106.bin", Image(48)}});
    ASSERT_TRUE(Run("106").Ok());
    ASSERT_EQ(http_.Requests().size(), 1u);
    // One request only, carrying the doubled slashes of the published route.
    EXPECT_EQ(http_.Requests()[0].target, "/fw//mouse//firmware-106.zip");
}

TEST_F(FirmwareDownloadTest, AFailedDownloadEndsAfterTheFirstStep) {
    // No route is set, so the download fails and only the first step is posted.
    const FirmwareUpdateResult result = Run("106");
    EXPECT_EQ(result.outcome, FirmwareOutcome::NoArchive);
    EXPECT_EQ(steps_, (std::vector<Step>{{kTextDownloadingFirmware, 5}}));
    EXPECT_FALSE(ReadFirmwareState(*server_).started);
}

TEST_F(FirmwareDownloadTest, AnArchiveWithoutTheImageTouchesNoDevice) {
    // The entry is named without the blanks before the dash, so the archive holds no image the
    // update looks for.
    Publish("106", {{"firmware-106.bin", Image(100)}});  // no blanks before the dash
    const FirmwareUpdateResult result = Run("106");
    EXPECT_EQ(result.outcome, FirmwareOutcome::NoImage);
    EXPECT_FALSE(ReadFirmwareState(*server_).started);
}

TEST_F(FirmwareDownloadTest, AnArchiveThatDoesNotUnpackIsKeptAndAnOlderImageStillUsed) {
    const std::string older = Image(96);
    fs::create_directories(temp_);
    test::WriteFileBytes(temp_ / "firmware     -106.bin", older);
    // A body that is no zip: unpacking fails, but the older image already in temp is sent instead.
    http_.SetRoute("/fw//mouse//firmware-106.zip", test::HttpRoute::Ok("this is no zip"));
    const FirmwareUpdateResult result = Run("106");
    EXPECT_TRUE(result.Ok()) << result.detail;
    ExpectReceived(older);
    // The archive that failed to unpack is kept rather than deleted.
    EXPECT_EQ(test::ReadFileBytes(temp_ / "firmware-106.zip"), "this is no zip");
}

TEST_F(FirmwareDownloadTest, AnArchiveThatDoesNotUnpackWithoutAnImageSaysWhy) {
    http_.SetRoute("/fw//mouse//firmware-106.zip", test::HttpRoute::Ok("this is no zip"));
    const FirmwareUpdateResult result = Run("106");
    EXPECT_EQ(result.outcome, FirmwareOutcome::NoImage);
    // Without an older image the failure detail says the archive did not unpack.
    EXPECT_NE(result.detail.find("did not unpack"), std::string::npos) << result.detail;
}

TEST_F(FirmwareDownloadTest, ATooLargePublishedImageIsRefusedAndKept) {
    Publish("106", {{"firmware     -106.bin", std::string(kMaxImageBytes + 1, '\x11')}});
    const FirmwareUpdateResult result = Run("106");
    EXPECT_EQ(result.outcome, FirmwareOutcome::ImageTooLarge);
    // Refused at the unpacking step of 7, before any report, and the unpacked image stays in temp.
    EXPECT_EQ(steps_.back(), Step(kTextFirmwareTooLarge, 7));
    EXPECT_FALSE(ReadFirmwareState(*server_).started);
    EXPECT_TRUE(fs::exists(temp_ / "firmware     -106.bin"));
}

TEST_F(FirmwareDownloadTest, TheImageIsDeletedAlsoAfterARefusedReport) {
    Publish("106", {{"firmware     -106.bin", Image(4800)}});
    ASSERT_TRUE(server_->SetFault({emu::FaultKind::kUnplugAfter, 3}));
    const FirmwareUpdateResult result = Run("106");
    EXPECT_EQ(result.outcome, FirmwareOutcome::DataRefused);
    // The image is deleted even when a data report was refused.
    EXPECT_FALSE(fs::exists(temp_ / "firmware     -106.bin"));
}

TEST_F(FirmwareDownloadTest, AVersionThatIsNoFileNameIsRefused) {
    const FirmwareUpdateResult result = Run("../106");
    // A version containing ../ is refused before any request reaches the server.
    EXPECT_EQ(result.outcome, FirmwareOutcome::NoArchive);
    EXPECT_TRUE(http_.Requests().empty());
}

}  // namespace
}  // namespace vantrel
