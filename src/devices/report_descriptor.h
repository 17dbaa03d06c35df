#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel {

// The payload length in bytes of the largest output report a HID report
// descriptor declares: the Output items of each report id add up their
// Report Size × Report Count bits, rounded up to whole bytes. The report id
// byte is not counted. Nothing when the descriptor is malformed (an item cut
// off, a Pop without a Push, an absurd size) or declares no output report.
std::optional<std::size_t> LargestOutputReportBytes(std::span<const std::uint8_t> descriptor);

}  // namespace vantrel
