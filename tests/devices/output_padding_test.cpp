/*
 * Checks how long an output write to a device must be and how a shorter command is padded to that
 * length. The length is one report-number byte plus the largest output report, with 64 payload
 * bytes assumed when no report size is known. Zeros are appended, but no bytes are ever removed.
 */
#include "devices/output_padding.h"

#include <gtest/gtest.h>

#include <array>

namespace vantrel {
namespace {

TEST(OutputWriteLength, IsTheReportNumberByteAndTheLargestOutputReport) {
    EXPECT_EQ(OutputWriteLength(64), 65u);
    EXPECT_EQ(OutputWriteLength(32), 33u);
}

TEST(OutputWriteLength, AssumesSixtyFourPayloadBytesWhenTheReportIsNotKnown) {
    EXPECT_EQ(OutputWriteLength(std::nullopt), 65u);
}

TEST(PadOutputReport, AShortWriteIsFilledWithZerosToTheWriteLength) {
    // 33 bytes of 0xAB after a zero first byte, so the appended zeros at positions 33 to 64 can be
    // told apart from the copied command.
    std::array<std::uint8_t, 33> command{};
    command.fill(0xAB);
    command[0] = 0x00;
    const std::vector<std::uint8_t> report = PadOutputReport(command.data(), command.size(), 65);
    ASSERT_EQ(report.size(), 65u);
    EXPECT_TRUE(std::equal(command.begin(), command.end(), report.begin()));
    for (std::size_t i = 33; i < 65; ++i) EXPECT_EQ(report[i], 0x00) << "position " << i;
}

TEST(PadOutputReport, AWriteOfTheFullLengthIsKeptAsItIs) {
    std::vector<std::uint8_t> command(65);
    for (std::size_t i = 0; i < command.size(); ++i) command[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(PadOutputReport(command.data(), command.size(), 65), command);
}

TEST(PadOutputReport, ALongerWriteIsNeverCut) {
    const std::vector<std::uint8_t> command(70, 0x11);
    EXPECT_EQ(PadOutputReport(command.data(), command.size(), 65), command);
}

TEST(PadOutputReport, NothingToWriteGivesAReportOfZeros) {
    EXPECT_EQ(PadOutputReport(nullptr, 0, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace vantrel
