#pragma once

// Helpers of the golden-packet tests: expected reports are written as the
// (position, value) pairs that differ from a fill byte, and compared byte by
// byte with a message naming every position that differs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel::test {

using Placed = std::pair<std::size_t, std::uint8_t>;

// `length` bytes of `fill` with the listed positions set.
inline std::vector<std::uint8_t> ReportWith(std::size_t length, std::initializer_list<Placed> bytes,
                                            std::uint8_t fill = 0x00) {
    std::vector<std::uint8_t> report(length, fill);
    for (const auto& [position, value] : bytes) report.at(position) = value;
    return report;
}

// A 65-byte command buffer: zero except for the listed positions.
inline std::vector<std::uint8_t> CommandWith(std::initializer_list<Placed> bytes) { return ReportWith(65, bytes); }

inline std::string Hex(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

inline testing::AssertionResult SameBytes(std::span<const std::uint8_t> expected,
                                          std::span<const std::uint8_t> actual) {
    if (expected.size() != actual.size()) {
        return testing::AssertionFailure() << "expected " << expected.size() << " bytes, got " << actual.size();
    }
    std::string differences;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            differences += "\n  position " + std::to_string(i) + ": expected " + Hex(expected[i]) + ", got " +
                           Hex(actual[i]);
        }
    }
    if (differences.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "reports differ:" << differences;
}

}  // namespace vantrel::test
