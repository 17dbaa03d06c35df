/*
 * Drives EmulatedMouse through HandleOutput on its configuration, pointer and update interfaces,
 * using commands built the way the host builds them. Answer takes the single reply to a
 * configuration command, and Get sends a get and returns that reply. The tests check the bytes of
 * each answer: position 0 echoes the code, 1 is the status, 2 the packet field and 3 the length.
 * They also check what the mouse keeps through Settings, Macros, Firmware, the rejection and
 * checksum counters, and the per-code command counts. Receiver presets add link and battery
 * reports, and the fault settings change whether, when and how the mouse answers.
 */
#include "emu/mouse_core.h"

#include <gtest/gtest.h>

#include "emu/emu_test_support.h"
#include "emu/presets.h"
#include "emu/update_reports.h"

namespace vantrel::emu {
namespace {

using test::Bytes;
using test::MakeCommand;
using test::MakeGet;
using test::Report;

// This assumes the preset exists and has a configuration for `mode`; the tests use only types 101
// to 103.
MouseConfig Preset(int type, LinkMode mode = LinkMode::kWired) { return *ConfigFor(*FindPreset(type), mode); }

// The one answer to a command on the configuration interface.
std::optional<InputBytes> Answer(EmulatedMouse& mouse, const Bytes& command) {
    const OutputResult result = mouse.HandleOutput(kConfigurationInterface, command);
    if (result.reports.empty()) {
        return std::nullopt;
    }
    // More than one report, or a report on another interface, fails the test, but the first
    // report's bytes are still returned.
    EXPECT_EQ(result.reports.size(), 1u);
    EXPECT_EQ(result.reports[0].interface_number, kConfigurationInterface);
    return result.reports[0].bytes;
}

InputBytes Get(EmulatedMouse& mouse, std::uint8_t code) {
    const auto answer = Answer(mouse, MakeGet(code));
    EXPECT_TRUE(answer.has_value());
    // On a missing answer, the test has already failed here and the caller compares against an
    // empty InputBytes.
    return answer.value_or(InputBytes{});
}

class MouseCoreTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts from the factory state of
    // preset 101, wired.
    EmulatedMouse mouse{Preset(101)};
};

// --- device information -------------------------------------------------

TEST(MouseCoreInfoTest, EveryPresetAnswersItsFactsToDeviceInformation) {
    struct Expected {
        int type;
        InputBytes answer;
    };
    // Length 0x0B covers positions 4 to 14: the four name characters, then the bytes the tests
    // below read. Position 10 is the sensor, 12 the battery level, 13 the second argument of
    // SetBattery, and 14 the link flag.
    const Expected cases[] = {
        {101, Report({0x10, 0x00, 0x01, 0x0B, 'V', '7', 'P', 'W', 0x01, 0x00, 0x95, 0x40, 80, 1, 1})},
        {102, Report({0x10, 0x00, 0x01, 0x0B, 'V', '5', 'E', 'R', 0x01, 0x00, 0x11, 0x10, 100, 0, 1})},
        {103, Report({0x10, 0x00, 0x01, 0x0B, 'V', '3', 'L', 'T', 0x01, 0x00, 0x05, 0x00, 100, 0, 1})},
    };
    for (const Expected& expected : cases) {
        EmulatedMouse mouse(Preset(expected.type));
        EXPECT_EQ(Get(mouse, 0x10), expected.answer) << "model " << expected.type;
    }
}

TEST(MouseCoreInfoTest, FirmwareVersionAnswersMajorAndMinor) {
    EmulatedMouse v7(Preset(101));
    EXPECT_EQ(Get(v7, 0x20), Report({0x20, 0x00, 0x01, 0x02, 1, 5}));
    EmulatedMouse v5(Preset(102));
    EXPECT_EQ(Get(v5, 0x20), Report({0x20, 0x00, 0x01, 0x02, 1, 2}));
}

TEST(MouseCoreInfoTest, PrepareReadAnswersDoneWithoutData) {
    EmulatedMouse mouse(Preset(103));
    EXPECT_EQ(Get(mouse, 0x11), Report({0x11, 0x00, 0x01, 0x00}));
}

// The host pads every write to the full report, as hidraw needs it.
TEST(MouseCoreInfoTest, AWriteShorterThanTheReportIsRefused) {
    EmulatedMouse mouse(Preset(101));
    Bytes short_get = MakeGet(0x10);
    short_get.resize(33);
    // A write of the wrong length is still answered, with status 1 and nothing else after the
    // code.
    const OutputResult result = mouse.HandleOutput(kConfigurationInterface, short_get);
    EXPECT_EQ(result.rejected, "write-length");
    ASSERT_EQ(result.reports.size(), 1u);
    EXPECT_EQ(result.reports[0].bytes, Report({0x10, 0x01})) << "answered with status 1, no information";
}

// --- sets and their read-back --------------------------------------------

TEST_F(MouseCoreTest, ASetIsAnsweredWithItsEchoAndStatusZero) {
    // Report rate 4 (250 Hz): checksum 0x04 at position 32.
    const Bytes set = MakeCommand(0x02, 0x01, 0x01, {0x04});
    ASSERT_EQ(set[32], 0x04);
    InputBytes expected = Report({0x02, 0x00, 0x01, 0x01, 0x04});
    // The answer has no report-number byte, so every command byte moves down one: the packet field
    // from 3 to 2, and the checksum from 32 to 31.
    expected[31] = 0x04;  // the checksum, one place down
    EXPECT_EQ(Answer(mouse, set), expected);
}

TEST_F(MouseCoreTest, ReportRateReadsBackWhatWasSet) {
    // The factory report rate is 0x01.
    EXPECT_EQ(Get(mouse, 0x12), Report({0x12, 0x00, 0x01, 0x01, 0x01}));
    Answer(mouse, MakeCommand(0x02, 0x01, 0x01, {0x40}));
    EXPECT_EQ(Get(mouse, 0x12), Report({0x12, 0x00, 0x01, 0x01, 0x40}));
}

TEST_F(MouseCoreTest, DpiStagesReadBackInTheMouseEncoding) {
    // Three stages, active stage 2; stage registers 0x0207 (X) / 0x0208 (Y),
    // 0x0010 / 0x0011, then 0x0001 ... 0x0003 pairs.
    const Bytes data = {0x23, 0x07, 0x02, 0x08, 0x02, 0x10, 0x00, 0x11, 0x00, 0x01, 0x00, 0x01, 0x00,
                        0x02, 0x00, 0x02, 0x00, 0x03, 0x00, 0x03, 0x00, 0xFF, 0x01, 0xFE, 0x01};
    // The first data byte packs the active stage in its high nibble and the stage count in its low
    // one, so 0x23 is stage 2 of 3.
    ASSERT_EQ(Answer(mouse, MakeCommand(0x03, 0x01, 0x25, data)).value()[1], 0x00);
    const InputBytes expected =
        Report({0x13, 0x00, 0x01, 0x25, 0x23, 0x07, 0x02, 0x08, 0x02, 0x10, 0x00, 0x11, 0x00, 0x01, 0x00, 0x01, 0x00,
                0x02, 0x00, 0x02, 0x00, 0x03, 0x00, 0x03, 0x00, 0xFF, 0x01, 0xFE, 0x01});
    const InputBytes answer = Get(mouse, 0x13);
    EXPECT_EQ(answer, expected);
    // Where the host reads them: stage 0 at 7 and 8, stage i at 5 + 4i and 6 + 4i.
    EXPECT_EQ(answer[7] | (answer[8] << 8), 0x0208);
    EXPECT_EQ(answer[9] | (answer[10] << 8), 0x0010);
    // Data index 21 lands at answer position 4 + 21 = 25, and its low byte comes first: 0xFF, 0x01
    // gives 0x01FF.
    EXPECT_EQ(answer[25] | (answer[26] << 8), 0x01FF);
}

TEST_F(MouseCoreTest, FactoryDpiStagesAreTheModelsDefaults) {
    const InputBytes answer = Get(mouse, 0x13);
    EXPECT_EQ(answer[4], 0x16);  // stage 1 of 6
    const int expected[] = {7, 15, 31, 63, 127, 255};  // 400 ... 12800 DPI for sensor 0x95
    for (int i = 0; i < 6; ++i) {
        // Each stage value is read as two bytes with the low byte first.
        EXPECT_EQ(answer[5 + 4 * i] | (answer[6 + 4 * i] << 8), expected[i]) << "stage " << i;
    }
}

TEST_F(MouseCoreTest, StageColoursReadBackByteForByte) {
    Bytes data;
    for (int i = 0; i < 18; ++i) {
        data.push_back(static_cast<std::uint8_t>(0xA0 + i));
    }
    Answer(mouse, MakeCommand(0x04, 0x01, 0x12, data));
    InputBytes expected = Report({0x14, 0x00, 0x01, 0x12});
    for (int i = 0; i < 18; ++i) {
        expected[4 + i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    EXPECT_EQ(Get(mouse, 0x14), expected);
}

TEST_F(MouseCoreTest, LiftoffAndSensorOptionsReadBack) {
    Answer(mouse, MakeCommand(0x06, 0x01, 0x05, {0x02, 0x00, 0x01}));
    // The length byte stays 5 in the read-back, although only three data bytes were sent.
    EXPECT_EQ(Get(mouse, 0x16), Report({0x16, 0x00, 0x01, 0x05, 0x02, 0x00, 0x01}));
}

TEST_F(MouseCoreTest, PowerOptionsReadBack) {
    Answer(mouse, MakeCommand(0x07, 0x01, 0x04, {0x05, 0x00, 0x01, 0x0C}));
    EXPECT_EQ(Get(mouse, 0x17), Report({0x17, 0x00, 0x01, 0x04, 0x05, 0x00, 0x01, 0x0C}));
}

TEST_F(MouseCoreTest, LightingWithOneColourReadsBack) {
    Answer(mouse, MakeCommand(0x05, 0x01, 0x05, {0x03, 0x7A, 0x11, 0x22, 0x33}));
    EXPECT_EQ(Get(mouse, 0x15), Report({0x15, 0x00, 0x01, 0x05, 0x03, 0x7A, 0x11, 0x22, 0x33}));
    // 0x7A splits into brightness 7 (high nibble) and speed 10 (low nibble). The colour's first
    // byte is the lowest, so 0x11, 0x22, 0x33 is kept as 0x332211.
    EXPECT_EQ(mouse.Settings().light.brightness, 7);
    EXPECT_EQ(mouse.Settings().light.speed, 10);
    EXPECT_EQ(mouse.Settings().light.colours[0], 0x332211u);
}

TEST_F(MouseCoreTest, LightingWithSevenColoursReadsBack) {
    Bytes data = {0x02, 0x35, 0x07};
    for (int i = 0; i < 21; ++i) {
        data.push_back(static_cast<std::uint8_t>(i + 1));
    }
    Answer(mouse, MakeCommand(0x05, 0x01, 0x18, data));
    InputBytes expected = Report({0x15, 0x00, 0x01, 0x18, 0x02, 0x35, 0x07});
    for (int i = 0; i < 21; ++i) {
        expected[7 + i] = static_cast<std::uint8_t>(i + 1);
    }
    EXPECT_EQ(Get(mouse, 0x15), expected);
}

TEST_F(MouseCoreTest, LightingModesWithoutColoursReadBackTheirShortLayouts) {
    // Mode 1 reads back three data bytes, and mode 5 below reads back two.
    Answer(mouse, MakeCommand(0x05, 0x01, 0x03, {0x01, 0x44, 0x00}));
    EXPECT_EQ(Get(mouse, 0x15), Report({0x15, 0x00, 0x01, 0x03, 0x01, 0x44, 0x00}));
    Answer(mouse, MakeCommand(0x05, 0x01, 0x02, {0x05, 0x21}));
    EXPECT_EQ(Get(mouse, 0x15), Report({0x15, 0x00, 0x01, 0x02, 0x05, 0x21}));
}

TEST_F(MouseCoreTest, LightingWithoutDataChangesNothing) {
    const LightEffect before = mouse.Settings().light;
    // A lighting set with no data is answered with status 0 and leaves the effect unchanged.
    const auto answer = Answer(mouse, MakeCommand(0x05, 0x01, 0x00));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[1], 0x00);
    EXPECT_EQ(mouse.Settings().light.mode, before.mode);
    EXPECT_EQ(mouse.Settings().light.brightness, before.brightness);
}

TEST_F(MouseCoreTest, ALightingModeAboveFiveIsRefused) {
    const auto answer = Answer(mouse, MakeCommand(0x05, 0x01, 0x02, {0x06, 0x55}));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[1], 0x01);
    // 3 is the factory mode, which the refused set leaves in place.
    EXPECT_EQ(mouse.Settings().light.mode, 3);
}

TEST_F(MouseCoreTest, KeyTableKeepsTheTwentySevenBytesThatTravel) {
    Bytes data;
    for (int i = 0; i < 27; ++i) {
        data.push_back(static_cast<std::uint8_t>(0x70 + i));
    }
    // The length byte is 0x0F, yet all 27 data bytes are kept.
    Answer(mouse, MakeCommand(0x09, 0x01, 0x0F, data));
    for (int i = 0; i < 27; ++i) {
        EXPECT_EQ(mouse.Settings().key_table[i], 0x70 + i);
    }
}

// --- macros ---------------------------------------------------------------

Bytes MacroData(std::uint8_t slot, int events) {
    // Each event is four bytes with a distinct first and last byte, so a misplaced event changes
    // the comparison.
    Bytes data{slot};
    for (int i = 0; i < events; ++i) {
        const Bytes event = {static_cast<std::uint8_t>(0x10 + i), 0x04, 0x00, static_cast<std::uint8_t>(i)};
        data.insert(data.end(), event.begin(), event.end());
    }
    return data;
}

// The packets the host sends for a macro, each with its packet field.
std::vector<Bytes> MacroPackets(const Bytes& data) {
    // Up to 25 bytes go in one packet with field 0x01. Longer data is cut into 27-byte packets,
    // and the count is rounded up: 29 bytes gives (29 + 26) / 27 = 2, and 81 gives 3.
    if (data.size() <= 25) {
        return {MakeCommand(0x08, 0x01, static_cast<std::uint8_t>(data.size()), data)};
    }
    const std::size_t count = (data.size() + 26) / 27;
    std::vector<Bytes> packets;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = std::min<std::size_t>(27, data.size() - 27 * i);
        const Bytes part(data.begin() + static_cast<long>(27 * i), data.begin() + static_cast<long>(27 * i + length));
        // The index goes in the high nibble and the count in the low one: i = 1 with a count of 2
        // gives 0x12.
        packets.push_back(MakeCommand(0x08, static_cast<std::uint8_t>((i << 4) | count),
                                      static_cast<std::uint8_t>(length), part));
    }
    return packets;
}

TEST_F(MouseCoreTest, AMacroOfSevenEventsIsReassembledFromTwoPackets) {
    const Bytes data = MacroData(3, 7);
    const auto packets = MacroPackets(data);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0][3], 0x02);
    EXPECT_EQ(packets[1][3], 0x12);
    for (const Bytes& packet : packets) {
        // The pending first packet also gets status 0.
        EXPECT_EQ(Answer(mouse, packet).value()[1], 0x00);
    }
    ASSERT_EQ(mouse.Macros().count(3), 1u);
    EXPECT_EQ(mouse.Macros().at(3), data);
}

TEST_F(MouseCoreTest, AMacroOfTwentyEventsIsReassembledFromThreeFullPackets) {
    const Bytes data = MacroData(5, 20);
    const auto packets = MacroPackets(data);
    ASSERT_EQ(packets.size(), 3u);
    // 0x23 is index 2 of 3, and since 81 = 3 × 27 the last packet is full.
    EXPECT_EQ(packets[2][3], 0x23);
    EXPECT_EQ(packets[2][4], 27);
    for (const Bytes& packet : packets) {
        Answer(mouse, packet);
    }
    EXPECT_EQ(mouse.Macros().at(5), data);
}

TEST_F(MouseCoreTest, AOnePacketMacroIsStoredAtOnce) {
    const Bytes data = MacroData(2, 6);
    Answer(mouse, MacroPackets(data)[0]);
    EXPECT_EQ(mouse.Macros().at(2), data);
}

TEST_F(MouseCoreTest, AMacroPacketOutOfOrderIsRefused) {
    const auto packets = MacroPackets(MacroData(5, 20));
    Answer(mouse, packets[0]);
    // Skipping index 1 is refused with status 1, and the partial macro is not kept.
    EXPECT_EQ(Answer(mouse, packets[2]).value()[1], 0x01);
    EXPECT_TRUE(mouse.Macros().empty());
}

// --- lighting step and restore --------------------------------------------

TEST_F(MouseCoreTest, LightingStepMovesToTheNextModeAndWraps) {
    const Bytes step = MakeCommand(0x0E, 0x01, 0x01, {0x01});
    // The mode steps up by one and wraps from 5 back to 0.
    const int expected[] = {4, 5, 0, 1};  // from the factory mode 3
    for (int mode : expected) {
        Answer(mouse, step);
        EXPECT_EQ(Get(mouse, 0x15)[4], mode);
    }
}

TEST_F(MouseCoreTest, LightingStepWithoutItsGuardByteIsRefused) {
    // The step is taken only with the data byte 0x01.
    EXPECT_EQ(Answer(mouse, MakeCommand(0x0E, 0x01, 0x01, {0x02})).value()[1], 0x01);
    EXPECT_EQ(mouse.Settings().light.mode, 3);
}

TEST_F(MouseCoreTest, RestoreBringsBackTheFactoryStateAndForgetsMacros) {
    const InputBytes factory_dpi = Get(mouse, 0x13);
    const InputBytes factory_light = Get(mouse, 0x15);
    // Sets with shortened data here are only meant to move the state away from factory; the check
    // before the restore confirms that the DPI stages changed.
    Answer(mouse, MakeCommand(0x03, 0x01, 0x25, {0x21, 0x10, 0x00}));
    Answer(mouse, MakeCommand(0x05, 0x01, 0x02, {0x00, 0x11}));
    Answer(mouse, MakeCommand(0x02, 0x01, 0x01, {0x08}));
    Answer(mouse, MacroPackets(MacroData(2, 3))[0]);
    Answer(mouse, MakeCommand(0x09, 0x01, 0x0F, {0x60, 0x00, 0x00}));
    ASSERT_NE(Get(mouse, 0x13), factory_dpi);

    // The restore is taken only with the data byte 0xFF; the test below refuses 0xFE.
    EXPECT_EQ(Answer(mouse, MakeCommand(0x0F, 0x01, 0x01, {0xFF})).value()[1], 0x00);
    EXPECT_EQ(Get(mouse, 0x13), factory_dpi);
    EXPECT_EQ(Get(mouse, 0x15), factory_light);
    EXPECT_EQ(Get(mouse, 0x12)[4], 0x01);
    EXPECT_TRUE(mouse.Macros().empty());
    // 0x10 is the factory first key-table byte, replacing the 0x60 written above.
    EXPECT_EQ(mouse.Settings().key_table[0], 0x10);
}

TEST_F(MouseCoreTest, RestoreWithoutItsGuardByteIsRefused) {
    Answer(mouse, MakeCommand(0x02, 0x01, 0x01, {0x08}));
    EXPECT_EQ(Answer(mouse, MakeCommand(0x0F, 0x01, 0x01, {0xFE})).value()[1], 0x01);
    EXPECT_EQ(Get(mouse, 0x12)[4], 0x08);
}

// --- checksum and unknown commands ----------------------------------------

TEST_F(MouseCoreTest, ABadChecksumIsRefusedCountedAndNotStored) {
    Bytes set = MakeCommand(0x02, 0x01, 0x01, {0x08});
    // The correct checksum for data {0x08} is 0x08. The refused set is still counted under its
    // code, but the rate stays at the factory 0x01.
    set[32] = 0x09;
    EXPECT_EQ(Answer(mouse, set).value()[1], 0x01);
    EXPECT_EQ(mouse.ChecksumErrors(), 1);
    EXPECT_EQ(Get(mouse, 0x12)[4], 0x01);
    EXPECT_EQ(mouse.CommandCounts().at(0x02), 1);
}

TEST_F(MouseCoreTest, TheChecksumIgnoresTheHeaderBytes) {
    // Same data, different packet field and length: the checksum is right
    // for both, and the second is refused for its packet field instead.
    const Bytes a = MakeCommand(0x07, 0x01, 0x04, {1, 2, 3, 4});
    // Only the packet field and the length change. The checksum covers positions 5..31, so it
    // still matches, and no checksum error is counted.
    Bytes b = a;
    b[3] = 0x00;
    b[4] = 0x09;
    EXPECT_EQ(Answer(mouse, a).value()[1], 0x00);
    EXPECT_EQ(mouse.HandleOutput(kConfigurationInterface, b).rejected, "packet-field");
    EXPECT_EQ(mouse.ChecksumErrors(), 0);
}

TEST_F(MouseCoreTest, AnUnknownCommandIsRefused) {
    // An unknown code is echoed back with status 1 and nothing else.
    EXPECT_EQ(Answer(mouse, MakeGet(0x33)).value(), Report({0x33, 0x01}));
}

TEST_F(MouseCoreTest, AReportWithANonZeroReportNumberIsRefused) {
    Bytes get = MakeGet(0x10);
    get[0] = 0x01;
    EXPECT_EQ(Answer(mouse, get).value()[1], 0x01);
    EXPECT_EQ(mouse.Rejected(), 1);
}

TEST_F(MouseCoreTest, ARefusedFrameIsAnsweredWithStatus1NamedCountedAndNotStored) {
    const OutputResult result = mouse.HandleOutput(kConfigurationInterface, MakeCommand(0x02, 0x01, 0x02, {0x08}));
    EXPECT_EQ(result.rejected, "length");
    ASSERT_EQ(result.reports.size(), 1u);
    EXPECT_EQ(result.reports[0].bytes[1], 0x01);
    EXPECT_EQ(mouse.Rejected(), 1);
    EXPECT_EQ(Get(mouse, 0x12)[4], 0x01) << "the report rate stays";
    EXPECT_EQ(mouse.Rejected(), 1) << "the well-formed get is no rejection";
    // The rejection count also appears in the state JSON.
    EXPECT_NE(mouse.StateJson().find("\"rejected\":1"), std::string::npos);
}

TEST_F(MouseCoreTest, AMacroPacketOutOfOrderIsRejectedAsOutOfSequence) {
    const auto packets = MacroPackets(MacroData(5, 20));
    Answer(mouse, packets[0]);
    // The frame itself is well formed, so the refusal comes from macro reassembly and is named
    // "sequence".
    EXPECT_EQ(mouse.HandleOutput(kConfigurationInterface, packets[2]).rejected, "sequence");
    EXPECT_EQ(mouse.Rejected(), 1);
}

TEST_F(MouseCoreTest, AFaultyAnswerIsNoRejection) {
    // Answers changed by a fault do not add to Rejected, whether they carry status 1 or never
    // arrive.
    mouse.SetFault({FaultKind::kStatus1, 0});
    EXPECT_EQ(Get(mouse, 0x10)[1], 0x01);
    mouse.SetFault({FaultKind::kSilent, 0});
    EXPECT_FALSE(Answer(mouse, MakeGet(0x10)));
    EXPECT_EQ(mouse.Rejected(), 0);
}

TEST(MouseCoreReceiverTest, ARefusedFrameIsAnsweredEvenWithTheLinkOff) {
    EmulatedMouse receiver(Preset(101, LinkMode::kReceiver));
    receiver.SetLink(false);
    // With the link off, a well-formed command gets no answer at all, while a malformed one is
    // still refused with status 1.
    EXPECT_FALSE(Answer(receiver, MakeGet(0x12))) << "a well-formed command waits for the mouse";
    EXPECT_EQ(Answer(receiver, MakeCommand(0x12, 0x01, 0x00)).value()[1], 0x01) << "the receiver refuses the frame itself";
    EXPECT_EQ(receiver.Rejected(), 1);
}

TEST_F(MouseCoreTest, EveryCommandIsCountedByItsCode) {
    Get(mouse, 0x10);
    Get(mouse, 0x13);
    Get(mouse, 0x13);
    // The whole map is compared, so no other code may have been counted.
    EXPECT_EQ(mouse.CommandCounts(), (std::map<int, int>{{0x10, 1}, {0x13, 2}}));
}

TEST_F(MouseCoreTest, PointerInterfaceOutputIsRefusedWithoutAnswer) {
    // Output on the pointer interface gets no answer and is not counted as a command, but it does
    // add one rejection.
    const OutputResult result = mouse.HandleOutput(kPointerInterface, MakeGet(0x10));
    EXPECT_TRUE(result.reports.empty());
    EXPECT_EQ(result.rejected, "interface");
    EXPECT_TRUE(mouse.CommandCounts().empty());
    EXPECT_EQ(mouse.Rejected(), 1);
}

// --- receiver -------------------------------------------------------------

TEST(MouseCoreReceiverTest, WithTheLinkOffOnlyDeviceInformationIsAnswered) {
    EmulatedMouse receiver(Preset(101, LinkMode::kReceiver));
    // For a receiver, SetLink returns a value that holds reports.
    ASSERT_TRUE(receiver.SetLink(false));
    const auto info = Answer(receiver, MakeGet(0x10));
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)[1], 0x00);
    // The device information is still answered, with the link flag at position 14 set to 0.
    EXPECT_EQ((*info)[14], 0x00);
    for (std::uint8_t code : {0x11, 0x12, 0x13, 0x15, 0x20}) {
        EXPECT_FALSE(Answer(receiver, MakeGet(code))) << "code " << int(code);
    }
    EXPECT_FALSE(Answer(receiver, MakeCommand(0x02, 0x01, 0x01, {0x08})));
    // A set sent while the link is off is not applied.
    EXPECT_EQ(receiver.Settings().report_rate, 0x01);
}

TEST(MouseCoreReceiverTest, WithTheLinkBackEverythingIsAnsweredAgain) {
    EmulatedMouse receiver(Preset(101, LinkMode::kReceiver));
    receiver.SetLink(false);
    receiver.SetLink(true);
    EXPECT_EQ(Get(receiver, 0x10)[14], 0x01);
    EXPECT_EQ(Get(receiver, 0x12), Report({0x12, 0x00, 0x01, 0x01, 0x01}));
}

TEST(MouseCoreReceiverTest, LinkChangesSendTheLinkReportWithTheBattery) {
    EmulatedMouse receiver(Preset(101, LinkMode::kReceiver));
    const auto lost = receiver.SetLink(false);
    ASSERT_TRUE(lost);
    ASSERT_EQ(lost->size(), 1u);
    // The link report is 0xC0, then the link flag, then the battery level (80) and the charging
    // byte (1) from the device information.
    EXPECT_EQ((*lost)[0].bytes, Report({0xC0, 0x00, 80, 1}));
    const auto back = receiver.SetLink(true);
    EXPECT_EQ(back->at(0).bytes, Report({0xC0, 0x01, 80, 1}));
}

TEST(MouseCoreReceiverTest, ABatteryChangeOfAReceiverIsReported) {
    EmulatedMouse receiver(Preset(101, LinkMode::kReceiver));
    const auto reports = receiver.SetBattery(60, 0);
    ASSERT_EQ(reports.size(), 1u);
    // The new battery level is both sent as a link report and shown at position 12 of the device
    // information.
    EXPECT_EQ(reports[0].bytes, Report({0xC0, 0x01, 60, 0}));
    EXPECT_EQ(Get(receiver, 0x10)[12], 60);
}

TEST(MouseCoreReceiverTest, AWiredMouseHasNoLinkAndReportsNoBattery) {
    EmulatedMouse wired(Preset(101));
    // A wired mouse returns an empty optional from SetLink and sends no reports from SetBattery,
    // yet the device information still shows the new battery values.
    EXPECT_FALSE(wired.SetLink(false));
    EXPECT_TRUE(wired.SetBattery(20, 1).empty());
    const InputBytes info = Get(wired, 0x10);
    EXPECT_EQ(info[12], 20);
    EXPECT_EQ(info[13], 1);
    EXPECT_EQ(info[14], 1);
}

// --- DPI button -----------------------------------------------------------

TEST_F(MouseCoreTest, TheDpiButtonStepsToTheNextStageAndWraps) {
    // The factory field 0x16 is stage 1 of 6, and one press gives 0x26. After stage 5 is selected
    // (0x56), the next press wraps to stage 0, or 0x06.
    EXPECT_EQ(mouse.DpiButton(std::nullopt)->at(0).bytes, Report({0xC2, 0x26}));
    mouse.DpiButton(5);
    EXPECT_EQ(mouse.DpiButton(std::nullopt)->at(0).bytes, Report({0xC2, 0x06}));
    EXPECT_EQ(Get(mouse, 0x13)[4], 0x06);
}

TEST_F(MouseCoreTest, TheDpiButtonSelectsAGivenStage) {
    // Stage 3 keeps the stage count 6 in the low nibble, which gives 0x36.
    EXPECT_EQ(mouse.DpiButton(3)->at(0).bytes, Report({0xC2, 0x36}));
}

TEST_F(MouseCoreTest, TheDpiButtonRefusesAStageTheMouseHasNot) {
    // Stages run from 0 to 5, so 6 returns an empty optional and the field stays 0x16.
    EXPECT_FALSE(mouse.DpiButton(6));
    EXPECT_EQ(mouse.Settings().dpi_field, 0x16);
}

TEST(MouseCoreReceiverTest, TheDpiButtonOfAMouseOutOfReachSendsNothing) {
    EmulatedMouse receiver(Preset(101, LinkMode::kReceiver));
    receiver.SetLink(false);
    // Out of reach, DpiButton returns an empty list of reports, yet the stage still moves from
    // 0x16 to 0x26.
    const auto reports = receiver.DpiButton(std::nullopt);
    ASSERT_TRUE(reports);
    EXPECT_TRUE(reports->empty());
    EXPECT_EQ(receiver.Settings().dpi_field, 0x26);
}

// --- update channel -------------------------------------------------------

TEST_F(MouseCoreTest, TheUpdateChannelTakesAnImageWithoutAnswering) {
    for (const auto& report : test::UpdateReportsFor(test::TestImage(100))) {
        // No report on the update interface is answered or counted as a command.
        EXPECT_TRUE(mouse.HandleOutput(kUpdateInterface, report).reports.empty());
    }
    EXPECT_EQ(mouse.Firmware().blocks, 7);
    EXPECT_TRUE(mouse.Firmware().finished);
    EXPECT_TRUE(mouse.CommandCounts().empty());
}

TEST_F(MouseCoreTest, UpdateReportsTheFlashLoaderRefusesAreRejected) {
    const std::vector<std::uint8_t> block(16, 0x42);
    EXPECT_EQ(mouse.HandleOutput(kUpdateInterface, test::UpdateStart()).rejected, "");
    test::Report64 bad_crc = test::UpdateData(0, {block});
    // Position 22 falls inside the first block's 20 bytes, at 4..23, in the place the firmware
    // receiver tests treat as the CRC.
    bad_crc[22] ^= 0x01;
    EXPECT_EQ(mouse.HandleOutput(kUpdateInterface, bad_crc).rejected, "crc");
    // The block with the bad CRC was not taken, so block 0 is still the one expected and block 1
    // is out of sequence.
    EXPECT_EQ(mouse.HandleOutput(kUpdateInterface, test::UpdateData(1, {block})).rejected, "sequence");
    test::Report64 unfilled = test::UpdateData(0, {block});
    // Changing the last byte breaks the fill after the block.
    unfilled[63] = 0x00;
    EXPECT_EQ(mouse.HandleOutput(kUpdateInterface, unfilled).rejected, "fill");
    // The start is accepted; the three refused reports are each counted.
    EXPECT_EQ(mouse.Rejected(), 3);
    EXPECT_EQ(mouse.Firmware().blocks, 0);
}

// --- faults ---------------------------------------------------------------

TEST_F(MouseCoreTest, ASilentMouseTakesCommandsButNeverAnswers) {
    mouse.SetFault({FaultKind::kSilent, 0});
    EXPECT_FALSE(Answer(mouse, MakeCommand(0x02, 0x01, 0x01, {0x08})));
    EXPECT_FALSE(Answer(mouse, MakeGet(0x10)));
    // A silent mouse still applies the settings it receives.
    EXPECT_EQ(mouse.Settings().report_rate, 0x08);
    // An empty fault clears the silent fault.
    mouse.SetFault({});
    EXPECT_TRUE(Answer(mouse, MakeGet(0x10)));
}

TEST_F(MouseCoreTest, Status1MakesEveryAnswerFail) {
    mouse.SetFault({FaultKind::kStatus1, 0});
    EXPECT_EQ(Get(mouse, 0x10)[1], 0x01);
    EXPECT_EQ(Get(mouse, 0x12)[1], 0x01);
    // Status 1 is set in the answer, but the rest of the answer is still filled.
    EXPECT_EQ(Get(mouse, 0x10)[4], 'V');
}

TEST_F(MouseCoreTest, ALateMouseDelaysItsAnswers) {
    mouse.SetFault({FaultKind::kLate, 40});
    const OutputResult result = mouse.HandleOutput(kConfigurationInterface, MakeGet(0x10));
    EXPECT_EQ(result.reports.size(), 1u);
    // The delay is handed back in the result for the caller, and the answer is still produced.
    EXPECT_EQ(result.delay_ms, 40);
}

TEST_F(MouseCoreTest, UnplugAfterRunsOutWithTheNthPacket) {
    mouse.SetFault({FaultKind::kUnplugAfter, 3});
    // Packets on every interface count toward the limit, the update start included. The third
    // triggers the unplug and resets the fault to kNone, so the fourth does not unplug.
    EXPECT_FALSE(mouse.HandleOutput(kConfigurationInterface, MakeGet(0x10)).unplug);
    EXPECT_FALSE(mouse.HandleOutput(kUpdateInterface, test::UpdateStart()).unplug);
    const OutputResult third = mouse.HandleOutput(kConfigurationInterface, MakeGet(0x10));
    EXPECT_TRUE(third.unplug);
    EXPECT_EQ(third.reports.size(), 1u);  // the last packet is still answered
    EXPECT_EQ(mouse.CurrentFault().kind, FaultKind::kNone);
    EXPECT_FALSE(mouse.HandleOutput(kConfigurationInterface, MakeGet(0x10)).unplug);
}

}  // namespace
}  // namespace vantrel::emu
