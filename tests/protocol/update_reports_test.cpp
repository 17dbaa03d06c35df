/*
 * Tests the firmware-update reports: a CRC-16/MODBUS helper, fixed start and finish reports, and
 * the splitting of an image into 64-byte data reports. A data report starts 05 02, then the
 * payload length (20 per block) and 0x00, then up to three 20-byte blocks at bytes 4, 24 and 44. A
 * block is a little-endian block number, 16 image bytes padded with 0xFF, and a little-endian CRC
 * over those 18 bytes. Unused space is 0xFF. The largest image accepted is 1 MiB, whose last block
 * is 0xFFFF, and ProgressPercent maps full reports sent onto 10 to 100.
 */
#include "protocol/update_reports.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/golden_bytes.h"

namespace vantrel {
namespace {

using test::ReportWith;
using test::SameBytes;

// Image byte i = i mod 256.
std::vector<std::uint8_t> Image(std::size_t size) {
    // The pattern lets a test find each image byte in a report from its offset alone.
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i & 0xFF);
    return image;
}

// Copies the text's characters as bytes, with no terminator.
std::vector<std::uint8_t> Bytes(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// --- CRC ------------------------------------------------------------------------

TEST(Crc16Modbus, MatchesTheStandardCheckValue) { EXPECT_EQ(Crc16Modbus(Bytes("123456789")), 0x4B37); }

TEST(Crc16Modbus, StartsFromFFFFWithoutAFinalInversion) {
    // An empty input returns the initial value unchanged, so no final inversion is applied.
    EXPECT_EQ(Crc16Modbus({}), 0xFFFF);
    const std::uint8_t zero[] = {0x00};
    EXPECT_EQ(Crc16Modbus(zero), 0x40BF);
}

// --- control reports ------------------------------------------------------------

TEST(MakeStartReport, Is0502020001ThenFF) {
    // Only the first five bytes differ from 0xFF.
    EXPECT_TRUE(SameBytes(ReportWith(64, {{0, 0x05}, {1, 0x02}, {2, 0x02}, {3, 0x00}, {4, 0x01}}, 0xFF),
                          MakeStartReport()));
}

TEST(MakeFinishReport, Is0502060002ThenFF) {
    EXPECT_TRUE(SameBytes(ReportWith(64, {{0, 0x05}, {1, 0x02}, {2, 0x06}, {3, 0x00}, {4, 0x02}}, 0xFF),
                          MakeFinishReport()));
}

// --- data reports ---------------------------------------------------------------

TEST(MakeImageReports, SendsA100ByteImageAsTwoFullReportsAndATailOfOneBlock) {
    const FirmwareReports result = MakeImageReports(Image(100));
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.reports.size(), 3u);

    // Report 0: blocks 0, 1, 2 of image bytes 0x00 to 0x2F.
    const UpdateReport& first = result.reports[0];
    EXPECT_EQ(first[0], 0x05);
    EXPECT_EQ(first[1], 0x02);
    // Byte 2 = 60 says three 20-byte blocks follow.
    EXPECT_EQ(first[2], 60);
    EXPECT_EQ(first[3], 0x00);
    // Block 0 is number 00 00, then image bytes 0x00 to 0x0F, then CRC 0xF37B stored low byte
    // first.
    const std::vector<std::uint8_t> block0 = {0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                              0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x7B, 0xF3};
    EXPECT_TRUE(SameBytes(block0, std::span<const std::uint8_t>(first).subspan(4, 20)));
    const std::vector<std::uint8_t> block1 = {0x01, 0x00, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                              0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x9B, 0x72};
    EXPECT_TRUE(SameBytes(block1, std::span<const std::uint8_t>(first).subspan(24, 20)));
    // Block 2 starts at 44 with number 2, and its first image byte, 0x20, sits at 46.
    EXPECT_EQ(first[44], 0x02);
    EXPECT_EQ(first[46], 0x20);

    // Report 1: blocks 3, 4, 5; block 5 holds image bytes 0x50 to 0x5F.
    const UpdateReport& second = result.reports[1];
    EXPECT_EQ(second[2], 60);
    EXPECT_EQ(second[4], 0x03);
    EXPECT_EQ(second[24], 0x04);
    const std::vector<std::uint8_t> block5 = {0x05, 0x00, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57,
                                              0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x1D, 0xF5};
    EXPECT_TRUE(SameBytes(block5, std::span<const std::uint8_t>(second).subspan(44, 20)));

    // Tail: block 6 with 4 image bytes padded with 0xFF; the CRC covers number and padding.
    const auto tail = ReportWith(64, {{0, 0x05}, {1, 0x02}, {2, 20}, {3, 0x00}, {4, 0x06}, {5, 0x00},
                                      {6, 0x60}, {7, 0x61}, {8, 0x62}, {9, 0x63}, {22, 0xAA}, {23, 0x2D}},
                                 0xFF);
    // 100 = 2 x 48 + 4, so block 6 holds 0x60 to 0x63 and twelve 0xFF. Its CRC, 0x2DAA, sits at
    // bytes 22 and 23, and byte 2 is 20 for one block.
    EXPECT_TRUE(SameBytes(tail, result.reports[2]));
}

TEST(MakeImageReports, SendsA96ByteImageAsExactlyTwoReports) {
    // 96 = 2 x 48 leaves no remainder, so no tail report is made and the last block is 5.
    const FirmwareReports result = MakeImageReports(Image(96));
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.reports.size(), 2u);
    EXPECT_EQ(result.reports[0][2], 60);
    EXPECT_EQ(result.reports[1][2], 60);
    EXPECT_EQ(result.reports[1][44], 0x05);
}

TEST(MakeImageReports, GivesATailOfTwoBlocksPosition2Forty) {
    const FirmwareReports result = MakeImageReports(Image(68));  // 48 + 16 + 4
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.reports.size(), 2u);
    const UpdateReport& tail = result.reports[1];
    // Two blocks give a length of 40.
    EXPECT_EQ(tail[2], 40);
    EXPECT_EQ(tail[4], 0x03);  // a full block 3 of image bytes 0x30 to 0x3F
    EXPECT_EQ(tail[6], 0x30);
    EXPECT_EQ(tail[21], 0x3F);
    // Block 4: 04 00 40 41 42 43, twelve 0xFF, CRC 0xD56C.
    const std::vector<std::uint8_t> block4 = {0x04, 0x00, 0x40, 0x41, 0x42, 0x43, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x6C, 0xD5};
    EXPECT_TRUE(SameBytes(block4, std::span<const std::uint8_t>(tail).subspan(24, 20)));
    EXPECT_TRUE(SameBytes(std::vector<std::uint8_t>(20, 0xFF), std::span<const std::uint8_t>(tail).subspan(44, 20)));
}

TEST(MakeImageReports, GivesATailOfThreeBlocksPosition2Sixty) {
    const FirmwareReports result = MakeImageReports(Image(88));  // 48 + 32 + 8
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.reports.size(), 2u);
    EXPECT_EQ(result.reports[1][2], 60);
    EXPECT_EQ(result.reports[1][44], 0x05);
    // Block 5 at 44 holds 0x50 to 0x57 in bytes 46 to 53.
    EXPECT_EQ(result.reports[1][53], 0x57);  // the last image byte, then padding
    EXPECT_EQ(result.reports[1][54], 0xFF);
}

TEST(MakeImageReports, NumbersBlocksOverTheWholeImage) {
    const FirmwareReports result = MakeImageReports(Image(4800));
    ASSERT_TRUE(result.Ok());
    // 4800 / 48 = 100 reports of 300 blocks. Block numbers count across the whole image, not per
    // report, and are stored low byte first.
    ASSERT_EQ(result.reports.size(), 100u);
    const UpdateReport& last = result.reports[99];  // blocks 297, 298, 299 = 0x0129 to 0x012B
    EXPECT_EQ(last[4], 0x29);
    EXPECT_EQ(last[5], 0x01);
    EXPECT_EQ(last[24], 0x2A);
    EXPECT_EQ(last[44], 0x2B);
    EXPECT_EQ(last[45], 0x01);
}

TEST(MakeImageReports, GivesAnEmptyImageNoReports) {
    const FirmwareReports result = MakeImageReports({});
    EXPECT_TRUE(result.Ok());
    EXPECT_TRUE(result.reports.empty());
}

TEST(MakeImageReports, AcceptsOneMebibyteUpToBlockFFFF) {
    // 1 MiB is 65536 blocks, numbered 0 to 0xFFFF.
    const std::vector<std::uint8_t> image = Image(1024 * 1024);
    EXPECT_TRUE(ImageFitsUpdate(image.size()));
    const FirmwareReports result = MakeImageReports(image);
    ASSERT_TRUE(result.Ok());
    // 65536 blocks / 3 = 21845 remainder 1.
    ASSERT_EQ(result.reports.size(), 21846u);  // 21845 full reports and a tail of one block
    const auto tail = ReportWith(64, {{0, 0x05},  {1, 0x02},  {2, 20},    {3, 0x00},  {4, 0xFF},  {5, 0xFF},
                                      {6, 0xF0},  {7, 0xF1},  {8, 0xF2},  {9, 0xF3},  {10, 0xF4}, {11, 0xF5},
                                      {12, 0xF6}, {13, 0xF7}, {14, 0xF8}, {15, 0xF9}, {16, 0xFA}, {17, 0xFB},
                                      {18, 0xFC}, {19, 0xFD}, {20, 0xFE}, {21, 0xFF}, {22, 0x93}, {23, 0x0A}},
                                 0xFF);
    // Block 0xFFFF holds the image's last 16 bytes, which are 0xF0 to 0xFF under the i mod 256
    // pattern.
    EXPECT_TRUE(SameBytes(tail, result.reports.back()));
}

TEST(MakeImageReports, RefusesOneByteMoreThanOneMebibyteWithAReason) {
    const std::vector<std::uint8_t> image = Image(1024 * 1024 + 1);
    EXPECT_FALSE(ImageFitsUpdate(image.size()));
    const FirmwareReports result = MakeImageReports(image);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.reports.empty());
    // The reason text includes the refused size in decimal.
    EXPECT_NE(result.error.find("1048577"), std::string::npos) << result.error;
    // MakeDataReport applies the same size limit.
    EXPECT_FALSE(MakeDataReport(image, 0).has_value());
}

TEST(MakeDataReport, GivesNothingPastTheImagesEnd) {
    const std::vector<std::uint8_t> image = Image(100);
    // A 100-byte image needs reports 0 to 2, so index 3 is past its end.
    EXPECT_TRUE(MakeDataReport(image, 2).has_value());
    EXPECT_FALSE(MakeDataReport(image, 3).has_value());
    EXPECT_FALSE(MakeDataReport({}, 0).has_value());
}

TEST(DataReportCount, CountsAReportPer48BytesAndOneForATail) {
    // The count is size / 48 rounded up: 49 bytes need 2 reports and 100 bytes need 3.
    EXPECT_EQ(DataReportCount(0), 0u);
    EXPECT_EQ(DataReportCount(1), 1u);
    EXPECT_EQ(DataReportCount(48), 1u);
    EXPECT_EQ(DataReportCount(49), 2u);
    EXPECT_EQ(DataReportCount(100), 3u);
}

// --- progress -------------------------------------------------------------------

TEST(ProgressPercent, Reaches100AfterTheLastFullPacketOfA4800ByteImage) {
    // The percent is 10 + 90 x sent / (size / 48) in integer division, so 50 of 100 full reports
    // gives 55.
    EXPECT_EQ(ProgressPercent(100, 4800), 100);
    EXPECT_EQ(ProgressPercent(50, 4800), 55);
    EXPECT_EQ(ProgressPercent(1, 4800), 10);  // 90 / 100 truncates to 0
    EXPECT_EQ(ProgressPercent(2, 100), 100);  // 100 / 48 = 2 full packets
}

TEST(ProgressPercent, StaysAt10ForAnImageWithoutAFullPacket) {
    // Below 48 bytes there is no full report, and the result is 10.
    EXPECT_EQ(ProgressPercent(0, 40), 10);
    EXPECT_EQ(ProgressPercent(0, 0), 10);
}

}  // namespace
}  // namespace vantrel
