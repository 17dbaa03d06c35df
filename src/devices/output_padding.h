#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

// Payload bytes assumed for an interface whose output report length cannot
// be learnt.
constexpr std::size_t kUnknownOutputPayload = 64;

// Bytes of one hidraw write: the report number byte and the payload of the
// largest output report (kUnknownOutputPayload when it is not known).
std::size_t OutputWriteLength(std::optional<std::size_t> payload_bytes);

// The report as hidraw must receive it: the caller's bytes followed by zeros
// up to `write_length`. hidraw sends short writes as they are, while the
// mouse expects the full report. A report already at least that long is
// kept whole.
std::vector<std::uint8_t> PadOutputReport(const std::uint8_t* data, std::size_t length, std::size_t write_length);

}  // namespace vantrel
