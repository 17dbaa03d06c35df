/*
 * Builds outgoing commands and checks incoming reports: MakeCommand fills the header, the data
 * goes in, and Finalize writes the checksum last, the order MakeGetCommand follows. The size_t
 * report tests clamp the length and reject null or empty input before calling the device layer's
 * int-length versions.
 */
#include "protocol/command_frame.h"

namespace vantrel {

namespace {

// The device layer's report tests take an int length; nothing past the
// 65-byte buffer matters to them.
int AsReportLength(std::size_t n) {
    // Lengths above 65 become 65, so a large size_t never turns into a negative int; for example,
    // 100 is passed as 65.
    return static_cast<int>(n < kCommandLength ? n : kCommandLength);
}

}  // namespace

std::uint8_t Checksum(const CommandBuffer& buffer) { return CommandChecksum(buffer); }

CommandBuffer MakeCommand(CommandCode code, std::uint8_t packet_field, std::uint8_t data_length) {
    CommandBuffer buffer{};
    buffer[kReportNumberPos] = 0x00;
    buffer[kCodePos] = static_cast<std::uint8_t>(code);
    buffer[kStatusPos] = 0x00;
    buffer[kPacketFieldPos] = packet_field;
    buffer[kLengthPos] = data_length;
    return buffer;
}

void Finalize(CommandBuffer& buffer) { buffer[kChecksumPos] = Checksum(buffer); }

bool IsAnswer(const std::uint8_t* report, std::size_t n) {
    // The int length from AsReportLength selects the device layer's overload rather than this one,
    // and that overload only ever sees a non-null, non-empty report.
    return n > 0 && report != nullptr && IsAnswer(report, AsReportLength(n));
}

bool IsNotification(const std::uint8_t* report, std::size_t n) {
    return n > 0 && report != nullptr && IsNotification(report, AsReportLength(n));
}

OutgoingCommand MakeGetCommand(CommandCode code) {
    OutgoingCommand command{MakeCommand(code, kGetPacketField, 0), kShortWrite};
    Finalize(command.buffer);
    return command;
}

std::optional<DeviceInfo> ParseDeviceInfo(std::span<const std::uint8_t> answer) {
    const std::optional<DeviceInfoAnswer> fields = GetAnswerData<DeviceInfoAnswer>(answer);
    if (!fields) return std::nullopt;
    DeviceInfo info;
    // Copies exactly four bytes, so a zero byte inside the model id stays in the string instead of
    // ending it.
    info.model_id.assign(fields->model_id, kModelIdLength);
    info.value = static_cast<int>(FromLe16(fields->value));
    info.sensor_code = fields->sensor_code;
    info.rate_capability = fields->rate_capability;
    info.battery_first = fields->battery_first;
    info.battery_second = fields->battery_second;
    info.radio_link = fields->radio_link;
    return info;
}

int ReportRateChoiceCount(int rate_capability) {
    switch (rate_capability) {
        case kRateCapability2000: return 5;
        case kRateCapability4000: return 6;
        case kRateCapability8000: return 7;
        default: return 4;
    }
}

}  // namespace vantrel
