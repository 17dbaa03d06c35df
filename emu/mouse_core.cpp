/*
 * Implements the emulated mouse as a state machine over settings_, identity_, fault_ and a set of
 * counters. HandleOutput routes each output report by interface. A command goes through
 * HandleCommand, which counts its code and checks the frame. For a well-formed frame, Dispatch
 * then runs either a set handler that writes settings_ or a get handler that rebuilds the echoed
 * answer from settings_ or identity_. Update reports go to the firmware receiver and yield only a
 * rejection reason. The fault set by SetFault then shapes the reply, and DpiButton, SetLink and
 * SetBattery change state from outside and return the notifications the device sends.
 */
#include "emu/mouse_core.h"

#include <algorithm>

#include "emu/frame_check.h"
#include "emu/state_json.h"

namespace vantrel::emu {

namespace {

// Command, as written: positions in the 65-byte buffer.
constexpr std::size_t kCodeAt = 1;
constexpr std::size_t kPacketFieldAt = 3;   // (packet index << 4) | packet count
constexpr std::size_t kLengthAt = 4;        // data length
constexpr std::size_t kDataAt = 5;          // data byte k at 5 + k
constexpr std::size_t kChecksumAt = 32;     // low 8 bits of the sum of positions 5 to 31
// 27 data bytes, positions 5 to 31, which is also the size of the key table and of the data each
// macro packet passes on.
constexpr std::size_t kDataSize = kChecksumAt - kDataAt;

// Answer, as read: no report number, so everything moves one place down.
constexpr std::size_t kAnswerCodeAt = 0;
constexpr std::size_t kAnswerStatusAt = 1;
constexpr std::size_t kAnswerPacketFieldAt = 2;
constexpr std::size_t kAnswerLengthAt = 3;
constexpr std::size_t kAnswerDataAt = 4;  // data byte k at 4 + k
// Packet field for a single-packet answer: index 0, count 1.
constexpr std::uint8_t kOnePacket = 0x01;

constexpr std::uint8_t kStatusDone = 0x00;
constexpr std::uint8_t kStatusRefused = 0x01;

// Each get that has a set partner uses the set's code plus 0x10, for example 0x03 and 0x13 for
// DPI.
enum CommandCode : std::uint8_t {
    kSetReportRate = 0x02,
    kSetDpi = 0x03,
    kSetStageColours = 0x04,
    kSetLighting = 0x05,
    kSetSensor = 0x06,
    kSetPower = 0x07,
    kSetMacro = 0x08,
    kSetKeyTable = 0x09,
    kStepLighting = 0x0E,
    kRestoreFactory = 0x0F,
    kGetDeviceInfo = 0x10,
    kGetPrepare = 0x11,
    kGetReportRate = 0x12,
    kGetDpi = 0x13,
    kGetStageColours = 0x14,
    kGetLighting = 0x15,
    kGetSensor = 0x16,
    kGetPower = 0x17,
    kGetFirmwareVersion = 0x20,
};

// Data layouts, as data byte offsets k.
// Report rate: 0 the rate code.
constexpr std::uint8_t kReportRateLength = 0x01;
// DPI: 0 (active stage << 4) | stage count; stage i: 1 + 4i X (little-endian), 3 + 4i Y.
constexpr std::uint8_t kDpiLength = 0x25;  // what the set carries there, although it has 25 bytes
constexpr std::size_t kDpiFieldK = 0;
constexpr std::size_t StageXK(std::size_t stage) { return 1 + 4 * stage; }
// Stage 5 puts X at data bytes 21 and 22 and Y at 23 and 24, the last of the 25 DPI bytes.
constexpr std::size_t StageYK(std::size_t stage) { return 3 + 4 * stage; }
// Stage colours: stage i at 3i, bits 0-7 first.
constexpr std::uint8_t kStageColoursLength = 0x12;
// Stage 5 starts at data byte 15, so the six colours fill 18 bytes, 0x12.
constexpr std::size_t StageColourK(std::size_t stage) { return 3 * stage; }
// Lift-off and sensor: 0 lift-off code, 1 and 2 the two option flags.
constexpr std::uint8_t kSensorLength = 0x05;
constexpr std::size_t kLiftoffK = 0;
constexpr std::size_t kSensorOptionsK = 1;
// Power: 0 sleep/light time, 1 wake on move, 2 light off while moving, 3 debounce.
constexpr std::uint8_t kPowerLength = 0x04;
// Lighting: 0 mode, 1 (brightness << 4) | speed, then by mode: 1 has a 0 at 2;
// 2 has the colour count at 2 and the colours from 3; 3 has colour 1 at 2.
constexpr std::size_t kLightModeK = 0;
constexpr std::size_t kLightLevelsK = 1;
constexpr std::size_t kLightExtraK = 2;
constexpr std::size_t kLightColoursK = 3;
// Answer lengths by mode: 2 for mode and levels; plus a pad byte for mode 1; plus the count and 7
// colours for mode 2 (2 + 1 + 21 = 24, 0x18); plus one 3-byte colour for mode 3 (5).
constexpr std::array<std::uint8_t, kLightModeCount> kLightLength = {0x02, 0x03, 0x18, 0x05, 0x02, 0x02};
constexpr std::uint8_t kModeWithPad = 1;
constexpr std::uint8_t kModeWithAllColours = 2;
constexpr std::uint8_t kModeWithOneColour = 3;
// Device information: 0-3 model id, 4-5 the 16-bit value (little-endian),
// 6 sensor code, 7 report-rate capability, 8 and 9 battery, 10 radio link.
constexpr std::uint8_t kDeviceInfoLength = 0x0B;
constexpr std::size_t kModelIdK = 0;
constexpr std::size_t kInfoValueK = 4;
constexpr std::size_t kSensorK = 6;
constexpr std::size_t kRateCapabilityK = 7;
constexpr std::size_t kBatteryAK = 8;
constexpr std::size_t kBatteryBK = 9;
constexpr std::size_t kLinkK = 10;
// Firmware version: 0 major, 1 minor.
constexpr std::uint8_t kFirmwareVersionLength = 0x02;

// Notifications, as read.
constexpr std::uint8_t kDpiReport = 0xC2;   // 1: (active stage << 4) | stage count
constexpr std::uint8_t kLinkReport = 0xC0;  // 1: 1 connected, 0 not; 2 and 3: battery
constexpr std::size_t kNotifyValueAt = 1;
constexpr std::size_t kNotifyBatteryAAt = 2;
constexpr std::size_t kNotifyBatteryBAt = 3;

std::uint8_t DataByte(const std::array<std::uint8_t, kCommandSize>& command, std::size_t k) {
    return command[kDataAt + k];
}

// Little-endian: data bytes 0x20 and 0x03 give 0x0320, which is 800.
std::uint16_t DataWord(const std::array<std::uint8_t, kCommandSize>& command, std::size_t k) {
    return static_cast<std::uint16_t>(DataByte(command, k) | (DataByte(command, k + 1) << 8));
}

// Bytes 0x11, 0x22 and 0x33 give 0x332211; PutColour writes it back in the same byte order.
std::uint32_t DataColour(const std::array<std::uint8_t, kCommandSize>& command, std::size_t k) {
    return std::uint32_t{DataByte(command, k)} | (std::uint32_t{DataByte(command, k + 1)} << 8) |
           (std::uint32_t{DataByte(command, k + 2)} << 16);
}

// Data byte k of an answer sits at 4 + k, one place before where the command carried it.
void PutByte(InputBytes& answer, std::size_t k, std::uint8_t value) { answer[kAnswerDataAt + k] = value; }

void PutWord(InputBytes& answer, std::size_t k, std::uint16_t value) {
    PutByte(answer, k, static_cast<std::uint8_t>(value));
    PutByte(answer, k + 1, static_cast<std::uint8_t>(value >> 8));
}

void PutColour(InputBytes& answer, std::size_t k, std::uint32_t colour) {
    for (std::size_t i = 0; i < 3; ++i) {
        PutByte(answer, k + i, static_cast<std::uint8_t>(colour >> (8 * i)));
    }
}

// Clears everything Echo copied, so a get's answer carries only what its handler puts; the status
// at position 1 stays 0 until HandleCommand writes it.
void StartAnswer(InputBytes& answer, std::uint8_t code, std::uint8_t length) {
    answer.fill(0);
    answer[kAnswerCodeAt] = code;
    answer[kAnswerPacketFieldAt] = kOnePacket;
    answer[kAnswerLengthAt] = length;
}

// A set is answered with itself, as read back: the report number dropped.
InputBytes Echo(const std::array<std::uint8_t, kCommandSize>& command) {
    InputBytes answer{};
    // Positions 1 to 64 of the command fill all 64 answer bytes.
    std::copy(command.begin() + 1, command.end(), answer.begin());
    return answer;
}

std::array<std::uint8_t, kCommandSize> PaddedCommand(std::span<const std::uint8_t> packet) {
    std::array<std::uint8_t, kCommandSize> command{};
    // A short packet leaves zeros after its end; a longer one is cut at 65 bytes.
    std::copy_n(packet.begin(), std::min(packet.size(), kCommandSize), command.begin());
    return command;
}

InputReport Notification(std::uint8_t kind, std::uint8_t value) {
    InputReport report;
    // All other bytes stay zero.
    report.interface_number = kConfigurationInterface;
    report.bytes[0] = kind;
    report.bytes[kNotifyValueAt] = value;
    return report;
}

}  // namespace

EmulatedMouse::EmulatedMouse(MouseConfig config)
    : identity_(std::move(config.identity)), factory_(config.factory), settings_(config.factory) {}

OutputResult EmulatedMouse::HandleOutput(int interface_number, std::span<const std::uint8_t> packet) {
    OutputResult result;
    if (interface_number == kConfigurationInterface) {
        if (auto answer = HandleCommand(packet, result.rejected)) {
            result.reports.push_back({kConfigurationInterface, *answer});
        }
    } else if (interface_number == kUpdateInterface) {
        result.rejected = TakeUpdate(packet);
    } else {
        result.rejected = "interface";  // the pointer interface has no output report
    }
    if (!result.rejected.empty()) {
        // Counted once per refused report, on any interface.
        ++rejected_;
    }
    // Only a report with an answer is delayed, so update reports and silenced commands never are.
    if (fault_.kind == FaultKind::kLate && !result.reports.empty()) {
        result.delay_ms = fault_.value;
    }
    // Every output report counts, including refused ones and those on the pointer interface.
    result.unplug = CountTowardsUnplug();
    return result;
}

std::optional<InputBytes> EmulatedMouse::HandleCommand(std::span<const std::uint8_t> packet, std::string& rejected) {
    const Command command = PaddedCommand(packet);
    const std::uint8_t code = command[kCodeAt];
    // Counted before the frame check, so malformed and refused commands are counted too.
    ++command_counts_[code];
    rejected = CheckCommandFrame(packet);
    if (rejected == "checksum") {
        ++checksum_errors_;
    }
    // Without its mouse the receiver can only speak for itself.
    if (rejected.empty() && identity_.mode == LinkMode::kReceiver && !linked_ && code != kGetDeviceInfo) {
        return std::nullopt;
    }
    // A set answers with this echo; a get's handler replaces it through StartAnswer.
    InputBytes answer = Echo(command);
    // Stays 1 for a malformed frame, which never reaches Dispatch.
    std::uint8_t status = kStatusRefused;
    if (rejected.empty()) {
        status = Dispatch(command, answer);
        // A well-formed frame is refused only when it is a macro packet out of order.
        if (status != kStatusDone) {
            rejected = "sequence";
        }
    }
    answer[kAnswerStatusAt] = status;
    // Checked after Dispatch, so a silenced command still takes effect; only its answer is lost.
    if (fault_.kind == FaultKind::kSilent) {
        return std::nullopt;
    }
    if (fault_.kind == FaultKind::kStatus1) {
        // Only the status changes: what the command stored stays, and the command is not counted
        // as rejected.
        answer[kAnswerStatusAt] = kStatusRefused;
    }
    return answer;
}

// The blocks of one data report that the flash loader did not take.
std::string EmulatedMouse::TakeUpdate(std::span<const std::uint8_t> packet) {
    std::string rejected(CheckUpdateFrame(packet));
    if (!rejected.empty()) {
        return rejected;
    }
    // Comparing the receiver's error counters before and after Take shows whether this report
    // caused an error; a CRC error is reported ahead of a sequence error.
    const FirmwareProgress before = firmware_.Progress();
    firmware_.Take(packet);
    const FirmwareProgress after = firmware_.Progress();
    if (after.crc_errors > before.crc_errors) {
        return "crc";
    }
    return after.sequence_errors > before.sequence_errors ? "sequence" : "";
}

std::uint8_t EmulatedMouse::Dispatch(const Command& command, InputBytes& answer) {
    // Sets return their own status; gets always finish with status 0.
    switch (command[kCodeAt]) {
        case kSetReportRate: return SetReportRate(command);
        case kSetDpi: return SetDpi(command);
        case kSetStageColours: return SetStageColours(command);
        case kSetLighting: return SetLighting(command);
        case kSetSensor: return SetSensor(command);
        case kSetPower: return SetPower(command);
        case kSetMacro: return SetMacro(command);
        case kSetKeyTable: return SetKeyTable(command);
        case kStepLighting: return StepLighting();
        case kRestoreFactory: return RestoreFactory();
        case kGetDeviceInfo: AnswerDeviceInfo(answer); return kStatusDone;
        // An answer with length 0 and no data.
        case kGetPrepare: StartAnswer(answer, kGetPrepare, 0); return kStatusDone;
        case kGetReportRate: AnswerReportRate(answer); return kStatusDone;
        case kGetDpi: AnswerDpi(answer); return kStatusDone;
        case kGetStageColours: AnswerStageColours(answer); return kStatusDone;
        case kGetLighting: AnswerLighting(answer); return kStatusDone;
        case kGetSensor: AnswerSensor(answer); return kStatusDone;
        case kGetPower: AnswerPower(answer); return kStatusDone;
        case kGetFirmwareVersion: AnswerFirmwareVersion(answer); return kStatusDone;
        // Any other code is refused, with the echo left as its answer.
        default: return kStatusRefused;
    }
}

std::uint8_t EmulatedMouse::SetReportRate(const Command& command) {
    // Stores data byte 0 as sent; AnswerReportRate returns it unchanged.
    settings_.report_rate = DataByte(command, 0);
    return kStatusDone;
}

std::uint8_t EmulatedMouse::SetDpi(const Command& command) {
    // All six stages are stored whatever stage count the field gives, so unused stages read back
    // as sent.
    settings_.dpi_field = DataByte(command, kDpiFieldK);
    for (std::size_t i = 0; i < kDpiStages; ++i) {
        settings_.stages[i] = {DataWord(command, StageXK(i)), DataWord(command, StageYK(i))};
    }
    return kStatusDone;
}

std::uint8_t EmulatedMouse::SetStageColours(const Command& command) {
    for (std::size_t i = 0; i < kDpiStages; ++i) {
        settings_.stage_colours[i] = DataColour(command, StageColourK(i));
    }
    return kStatusDone;
}

// The frame checks let only modes 0 to 5 through.
std::uint8_t EmulatedMouse::SetLighting(const Command& command) {
    // An effect without data (a mode the host has no layout for) changes nothing.
    if (command[kLengthAt] == 0) {
        return kStatusDone;
    }
    const std::uint8_t mode = DataByte(command, kLightModeK);
    LightEffect& light = settings_.light;
    light.mode = mode;
    // A levels byte of 0xA3 gives brightness 10 and speed 3.
    light.brightness = DataByte(command, kLightLevelsK) >> 4;
    light.speed = DataByte(command, kLightLevelsK) & 0x0F;
    if (mode == kModeWithAllColours) {
        // A count above 7 is held to 7; colours past the count keep their earlier values.
        const std::size_t count = std::min<std::size_t>(DataByte(command, kLightExtraK), kLightColours);
        for (std::size_t i = 0; i < count; ++i) {
            // Colour i sits at data bytes 3 + 3i, so colour 6 ends at byte 23, inside the 27 data
            // bytes.
            light.colours[i] = DataColour(command, kLightColoursK + 3 * i);
        }
    } else if (mode == kModeWithOneColour) {
        // Modes 0, 1, 4 and 5 leave the stored colours as they were.
        light.colours[0] = DataColour(command, kLightExtraK);
    }
    return kStatusDone;
}

std::uint8_t EmulatedMouse::SetSensor(const Command& command) {
    settings_.liftoff = DataByte(command, kLiftoffK);
    for (std::size_t i = 0; i < settings_.sensor_options.size(); ++i) {
        // The two flags are at data bytes 1 and 2.
        settings_.sensor_options[i] = DataByte(command, kSensorOptionsK + i);
    }
    return kStatusDone;
}

std::uint8_t EmulatedMouse::SetPower(const Command& command) {
    for (std::size_t i = 0; i < settings_.power.size(); ++i) {
        settings_.power[i] = DataByte(command, i);
    }
    return kStatusDone;
}

std::uint8_t EmulatedMouse::SetMacro(const Command& command) {
    const auto data = std::span(command).subspan(kDataAt, kDataSize);
    // All 27 data bytes are passed along with the packet field and length from positions 3 and 4.
    const auto result = macros_.Take(command[kPacketFieldAt], command[kLengthAt], data);
    // Only kRejected refuses; any other result counts as done.
    return result == MacroAssembler::Result::kRejected ? kStatusRefused : kStatusDone;
}

std::uint8_t EmulatedMouse::SetKeyTable(const Command& command) {
    for (std::size_t i = 0; i < kKeyTableBytes; ++i) {
        settings_.key_table[i] = DataByte(command, i);
    }
    return kStatusDone;
}

std::uint8_t EmulatedMouse::StepLighting() {
    // Mode 5 wraps to 0: (5 + 1) % 6.
    settings_.light.mode = static_cast<std::uint8_t>((settings_.light.mode + 1) % kLightModeCount);
    return kStatusDone;
}

std::uint8_t EmulatedMouse::RestoreFactory() {
    // Only settings and macros reset; identity, link, fault, counters and firmware progress stay.
    settings_ = factory_;
    macros_.Clear();
    return kStatusDone;
}

void EmulatedMouse::AnswerDeviceInfo(InputBytes& answer) const {
    StartAnswer(answer, kGetDeviceInfo, kDeviceInfoLength);
    for (std::size_t i = 0; i < 4; ++i) {
        // A model id shorter than four characters is padded with zeros; characters past the fourth
        // are dropped.
        PutByte(answer, kModelIdK + i, i < identity_.model_id.size() ? static_cast<std::uint8_t>(identity_.model_id[i]) : 0);
    }
    PutWord(answer, kInfoValueK, identity_.info_value);
    PutByte(answer, kSensorK, identity_.sensor);
    PutByte(answer, kRateCapabilityK, identity_.rate_capability);
    PutByte(answer, kBatteryAK, identity_.battery_a);
    PutByte(answer, kBatteryBK, identity_.battery_b);
    // A wired mouse always answers 1 here, since linked_ starts true and SetLink leaves it alone.
    PutByte(answer, kLinkK, linked_ ? 1 : 0);
}

void EmulatedMouse::AnswerReportRate(InputBytes& answer) const {
    StartAnswer(answer, kGetReportRate, kReportRateLength);
    PutByte(answer, 0, settings_.report_rate);
}

void EmulatedMouse::AnswerDpi(InputBytes& answer) const {
    StartAnswer(answer, kGetDpi, kDpiLength);
    PutByte(answer, kDpiFieldK, settings_.dpi_field);
    for (std::size_t i = 0; i < kDpiStages; ++i) {
        PutWord(answer, StageXK(i), settings_.stages[i].x);
        PutWord(answer, StageYK(i), settings_.stages[i].y);
    }
}

void EmulatedMouse::AnswerStageColours(InputBytes& answer) const {
    StartAnswer(answer, kGetStageColours, kStageColoursLength);
    for (std::size_t i = 0; i < kDpiStages; ++i) {
        PutColour(answer, StageColourK(i), settings_.stage_colours[i]);
    }
}

void EmulatedMouse::AnswerLighting(InputBytes& answer) const {
    const LightEffect& light = settings_.light;
    // The modulo keeps the table index in 0 to 5, even for a mode outside that range coming from
    // the factory state.
    StartAnswer(answer, kGetLighting, kLightLength[light.mode % kLightModeCount]);
    PutByte(answer, kLightModeK, light.mode);
    PutByte(answer, kLightLevelsK, static_cast<std::uint8_t>((light.brightness << 4) | (light.speed & 0x0F)));
    if (light.mode == kModeWithPad) {
        PutByte(answer, kLightExtraK, 0);
    } else if (light.mode == kModeWithAllColours) {
        // The count is always 7 and all seven colours follow, however many the last set carried.
        PutByte(answer, kLightExtraK, static_cast<std::uint8_t>(kLightColours));
        for (std::size_t i = 0; i < kLightColours; ++i) {
            PutColour(answer, kLightColoursK + 3 * i, light.colours[i]);
        }
    } else if (light.mode == kModeWithOneColour) {
        PutColour(answer, kLightExtraK, light.colours[0]);
    }
}

void EmulatedMouse::AnswerSensor(InputBytes& answer) const {
    StartAnswer(answer, kGetSensor, kSensorLength);
    PutByte(answer, kLiftoffK, settings_.liftoff);
    for (std::size_t i = 0; i < settings_.sensor_options.size(); ++i) {
        PutByte(answer, kSensorOptionsK + i, settings_.sensor_options[i]);
    }
}

void EmulatedMouse::AnswerPower(InputBytes& answer) const {
    StartAnswer(answer, kGetPower, kPowerLength);
    for (std::size_t i = 0; i < settings_.power.size(); ++i) {
        PutByte(answer, i, settings_.power[i]);
    }
}

void EmulatedMouse::AnswerFirmwareVersion(InputBytes& answer) const {
    StartAnswer(answer, kGetFirmwareVersion, kFirmwareVersionLength);
    PutByte(answer, 0, identity_.firmware_major);
    PutByte(answer, 1, identity_.firmware_minor);
}

std::optional<std::vector<InputReport>> EmulatedMouse::DpiButton(std::optional<int> stage) {
    // For dpi_field 0x24, the low bits give stage count 4 and the high bits give active stage 2.
    const int count = settings_.dpi_field & 0x0F;
    int index = settings_.dpi_field >> 4;
    if (stage) {
        // With a count of 0, stage 0 is still accepted, because the bound is at least 1.
        if (*stage < 0 || *stage >= std::max(count, 1)) {
            return std::nullopt;
        }
        index = *stage;
    } else {
        // From 0x34 (active stage 3 of 4), the next index is (3 + 1) % 4 = 0, so the field becomes
        // 0x04; a count of 0 always gives 0.
        index = count > 0 ? (index + 1) % count : 0;
    }
    settings_.dpi_field = static_cast<std::uint8_t>((index << 4) | count);
    std::vector<InputReport> reports;
    // The stage has changed by now; only the notification depends on the link.
    if (identity_.mode == LinkMode::kWired || linked_) {
        reports.push_back(Notification(kDpiReport, settings_.dpi_field));
    }
    return reports;
}

std::optional<std::vector<InputReport>> EmulatedMouse::SetLink(bool connected) {
    if (identity_.mode != LinkMode::kReceiver) {
        return std::nullopt;
    }
    // The report is sent even when the link state does not change.
    linked_ = connected;
    return std::vector<InputReport>{LinkReport()};
}

std::vector<InputReport> EmulatedMouse::SetBattery(std::uint8_t a, std::uint8_t b) {
    identity_.battery_a = a;
    identity_.battery_b = b;
    // A wired mouse reports the battery only in its 0x10 answer.
    if (identity_.mode != LinkMode::kReceiver) {
        return {};
    }
    return {LinkReport()};
}

void EmulatedMouse::SetFault(Fault fault) { fault_ = fault; }

std::string EmulatedMouse::StateJson() const { return FormatStateJson(*this); }

// A value of 3 returns false twice and true on the third report, while 0 or 1 fires on the first.
// The fault is cleared when it fires, so it fires only once.
bool EmulatedMouse::CountTowardsUnplug() {
    if (fault_.kind != FaultKind::kUnplugAfter) {
        return false;
    }
    if (fault_.value > 0) {
        --fault_.value;
    }
    if (fault_.value > 0) {
        return false;
    }
    fault_ = {};
    return true;
}

InputReport EmulatedMouse::LinkReport() const {
    // Byte 1 carries the link state; bytes 2 and 3 carry the battery values.
    InputReport report = Notification(kLinkReport, linked_ ? 1 : 0);
    report.bytes[kNotifyBatteryAAt] = identity_.battery_a;
    report.bytes[kNotifyBatteryBAt] = identity_.battery_b;
    return report;
}

}  // namespace vantrel::emu
