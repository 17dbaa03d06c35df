#pragma once

// The end-to-end suites check that the emulated mouse refused no report the
// program sent it: like a real mouse it refuses any report that breaks the
// protocol's framing, so a refusal is a framing mistake of the program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "emu/emu_server.h"

namespace vantrel::test {

// The "rejected" count of the emulator's state JSON; -1 without one.
inline long RejectedReports(const std::string& state) {
    const std::string key = "\"rejected\":";
    const std::size_t at = state.rfind(key);
    return at == std::string::npos ? -1 : std::strtol(state.c_str() + at + key.size(), nullptr, 10);
}

// A mouse that was never made or has been stopped has nothing to tell.
inline void ExpectNothingRejected(emu::EmuServer* mouse) {
    if (mouse == nullptr) return;
    const std::string state = mouse->StateJson();
    if (state.empty()) return;
    std::string refused;
    for (const std::string& line : mouse->RecentRejections()) refused += "\n  " + line;
    EXPECT_EQ(RejectedReports(state), 0) << "the emulated mouse refused reports the program sent:" << refused;
}

}  // namespace vantrel::test
