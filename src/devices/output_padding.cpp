/*
 * Sizes hidraw writes and zero-pads output reports up to that size.
 */
#include "devices/output_padding.h"

#include <algorithm>

namespace vantrel {

std::size_t OutputWriteLength(std::optional<std::size_t> payload_bytes) {
    return 1 + payload_bytes.value_or(kUnknownOutputPayload);
}

std::vector<std::uint8_t> PadOutputReport(const std::uint8_t* data, std::size_t length, std::size_t write_length) {
    // The larger size wins, so a longer report is never cut; 10 bytes with write length 65 get 55
    // zeros after them.
    std::vector<std::uint8_t> report(std::max(length, write_length), 0);
    if (length > 0) std::copy(data, data + length, report.begin());
    return report;
}

}  // namespace vantrel
