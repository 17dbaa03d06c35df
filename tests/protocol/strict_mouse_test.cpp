// Every report the encoders make, as the HID layer hands it to the mouse
// (padded to the interface's full report), passes the checks a strict
// mouse makes of its framing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/output_padding.h"
#include "emu/frame_check.h"
#include "protocol/command_frame.h"
#include "protocol/setting_commands.h"
#include "protocol/update_reports.h"
#include "protocol/upload_commands.h"

namespace vantrel {
namespace {

// Configuration commands are padded to 65 bytes before the check, and update reports to 64.
constexpr std::size_t kConfigurationWrite = 65;
constexpr std::size_t kUpdateWrite = 64;

// The reason the mouse gives for refusing the command as it arrives; "" when it takes it.
std::string Refusal(const OutgoingCommand& command) {
    // Takes the first write_length bytes of the buffer and pads them to the full report width
    // before handing them to the emulated frame check.
    const std::vector<std::uint8_t> arrived =
        PadOutputReport(command.buffer.data(), command.write_length, kConfigurationWrite);
    // An empty string means the frame passed.
    return std::string(emu::CheckCommandFrame(arrived));
}

std::string Refusal(const UpdateReport& report) {
    const std::vector<std::uint8_t> arrived = PadOutputReport(report.data(), report.size(), kUpdateWrite);
    return std::string(emu::CheckUpdateFrame(arrived));
}

TEST(StrictMouse, TakesEverySettingCommandEvenForValuesOutOfRange) {
    // A count of 9, an index of -2 and DPI values from -5 to 99999 drive the count, index and
    // value clamps together, under both the general path and sensor 0x11.
    DpiStageSettings stages;
    stages.dpi_count = 9;
    stages.dpi_index = -2;
    stages.dpi_values = {0, 400, 1600, 26000, 99999, -5};
    EXPECT_EQ(Refusal(EncodeDpiStages(stages, 0x95)), "");
    EXPECT_EQ(Refusal(EncodeDpiStages(stages, 0x11)), "");
    EXPECT_EQ(Refusal(EncodeReportRate(300)), "");
    EXPECT_EQ(Refusal(EncodeDpiColours({0xFFFFFF, -1, 0x1234567, 0, 255, 65280})), "");
    EXPECT_EQ(Refusal(EncodeLiftoffSensor({300, 12})), "");
    EXPECT_EQ(Refusal(EncodePowerOptions({-1, 2, 300, 8})), "");
    // Each read request is built by MakeGetCommand from its code alone and must frame correctly
    // too.
    for (const CommandCode code : {CommandCode::kDeviceInfo, CommandCode::kPrepareRead, CommandCode::kGetReportRate,
                                   CommandCode::kGetDpiStages, CommandCode::kGetDpiColours, CommandCode::kGetLighting,
                                   CommandCode::kGetLiftoffSensor, CommandCode::kGetPowerOptions,
                                   CommandCode::kGetFirmwareVersion}) {
        // Names the failing code in hex.
        EXPECT_EQ(Refusal(MakeGetCommand(code)), "") << "get 0x" << std::hex << static_cast<int>(code);
    }
}

TEST(StrictMouse, TakesEveryLightingEffectAndTheOneWithoutALayout) {
    LightRecord light;
    light.brightness = 20;
    light.speed = -3;
    // Gives the seven colour slots distinct values, from 0x10203 to 0x70E15.
    for (int i = 0; i < 7; ++i) light.color_value[i] = 0x10203 * (i + 1);
    // Modes 0 to 7 are each tried, with a negative speed.
    for (int mode = 0; mode <= 7; ++mode) EXPECT_EQ(Refusal(EncodeLighting(mode, light)), "") << "mode " << mode;
    EXPECT_EQ(Refusal(EncodeLightingStep()), "");
    EXPECT_EQ(Refusal(EncodeRestoreDefaults()), "");
}

TEST(StrictMouse, TakesTheKeyTableWhateverItsUntravelledBytesHold) {
    KeyTable table{};
    // Fills each entry with 0x80 + i truncated to a byte, so entries that would otherwise be zero
    // carry data into the frame.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(0x80 + i);
    EXPECT_EQ(Refusal(EncodeKeyTable(table)), "");
}

TEST(StrictMouse, TakesEveryPacketOfMacrosOfAnyLengthItCanNumber) {
    // Event counts run from 0 to 101 and sit on either side of several sizes. Each upload must
    // succeed, and each of its packets must frame correctly.
    for (const std::size_t events : {0u, 1u, 6u, 7u, 13u, 20u, 47u, 100u, 101u}) {
        const std::vector<MacroEvent> macro(events, MacroEvent{0x30, 0x10, 0x00, 0x04});
        const MacroPackets upload = EncodeMacro(5, macro);
        ASSERT_TRUE(upload.Ok()) << events << " events";
        for (const OutgoingCommand& packet : upload.packets) EXPECT_EQ(Refusal(packet), "") << events << " events";
    }
}

TEST(StrictMouse, TakesEveryUpdateReportOfImagesOfEverySize) {
    EXPECT_EQ(Refusal(MakeStartReport()), "");
    EXPECT_EQ(Refusal(MakeFinishReport()), "");
    // Sizes straddle the 16-byte block and 48-byte report boundaries; 4800 bytes fill exactly 100
    // reports.
    for (const std::size_t size : {1u, 15u, 16u, 17u, 33u, 47u, 48u, 100u, 4800u}) {
        const std::vector<std::uint8_t> image(size, 0x5A);
        const FirmwareReports reports = MakeImageReports(image);
        ASSERT_TRUE(reports.Ok()) << size;
        for (const UpdateReport& report : reports.reports) EXPECT_EQ(Refusal(report), "") << size << " bytes";
    }
}

}  // namespace
}  // namespace vantrel
