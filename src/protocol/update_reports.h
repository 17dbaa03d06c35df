#pragma once

// The reports of the firmware-update channel: the start and finish reports
// and the data reports that carry an image in CRC-protected blocks of 16
// bytes, three blocks to a report. Every report is 64 bytes, position 0 its
// report number 0x05, and every byte a layout does not name is 0xFF.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel {

// ---------------------------------------------------------------------------
// Constants

constexpr std::size_t kUpdateReportLength = 64;
using UpdateReport = std::array<std::uint8_t, kUpdateReportLength>;

constexpr std::uint8_t kUpdateFill = 0xFF;          // every unnamed byte
constexpr std::uint8_t kUpdateReportNumber = 0x05;  // position 0
constexpr std::uint8_t kUpdateReportKind = 0x02;    // position 1

// Position 2, the report code: start, finish, or the number of block bytes
// of a data report (20 per block).
constexpr std::uint8_t kUpdateStartCode = 0x02;
constexpr std::uint8_t kUpdateFinishCode = 0x06;
constexpr std::uint8_t kUpdateStartArgument = 0x01;   // position 4 of the start report
constexpr std::uint8_t kUpdateFinishArgument = 0x02;  // position 4 of the finish report

constexpr std::size_t kFirmwareBlockBytes = 16;  // image bytes per block
constexpr std::size_t kBlocksPerReport = 3;
constexpr std::size_t kImageBytesPerReport = kFirmwareBlockBytes * kBlocksPerReport;  // 48

// Block numbers are 16 bits: a larger image would number two blocks alike.
constexpr std::size_t kMaxImageBlocks = 65536;
constexpr std::size_t kMaxImageBytes = kMaxImageBlocks * kFirmwareBlockBytes;  // 1 MiB

// ---------------------------------------------------------------------------
// Layouts

struct FirmwareBlock {
    std::uint8_t number[2];                   // block number from 0 over the image, little-endian
    std::uint8_t data[kFirmwareBlockBytes];   // image bytes; a short last block padded with kUpdateFill
    std::uint8_t crc[2];                      // Crc16Modbus of number and data (block bytes 0-17), little-endian
};
static_assert(sizeof(FirmwareBlock) == 20);
constexpr std::size_t kCrcCoveredBytes = sizeof(FirmwareBlock) - 2;  // 18

struct UpdateReportHeader {
    std::uint8_t report_number;  // kUpdateReportNumber
    std::uint8_t kind;           // kUpdateReportKind
    std::uint8_t code;           // start, finish, or 20 x blocks of a data report
    std::uint8_t reserved;       // 0x00
};
static_assert(sizeof(UpdateReportHeader) == 4);

struct UpdateControlReport {
    UpdateReportHeader header;
    std::uint8_t argument;  // kUpdateStartArgument or kUpdateFinishArgument
    std::uint8_t fill[kUpdateReportLength - sizeof(UpdateReportHeader) - 1];  // kUpdateFill
};
static_assert(sizeof(UpdateControlReport) == kUpdateReportLength);

struct UpdateDataReport {
    UpdateReportHeader header;
    FirmwareBlock blocks[kBlocksPerReport];  // unused blocks all kUpdateFill
};
static_assert(sizeof(UpdateDataReport) == kUpdateReportLength);

// ---------------------------------------------------------------------------
// Results

// The data reports of a whole image, in sending order. When the image cannot
// be sent there are no reports and `error` says why.
struct FirmwareReports {
    std::vector<UpdateReport> reports;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// ---------------------------------------------------------------------------
// Functions

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final
// inversion, least significant bit first.
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes);

// 05 02 02 00 01, the rest 0xFF.
UpdateReport MakeStartReport();

// 05 02 06 00 02, the rest 0xFF.
UpdateReport MakeFinishReport();

// Whether an image of this size can be sent: at most kMaxImageBytes.
bool ImageFitsUpdate(std::size_t image_size);

// How many data reports the image takes: one per 48 bytes, one more for a
// tail.
std::size_t DataReportCount(std::size_t image_size);

// Data report `packet` (from 0) of the image: blocks 3 x packet onward, as
// many as the image has left (at most three), position 2 = 20 per block.
// None when the packet is past the image's end or the image is too large.
std::optional<UpdateReport> MakeDataReport(std::span<const std::uint8_t> image, std::size_t packet);

// Every data report of the image, or none and the reason when the image is
// larger than kMaxImageBytes. An empty image gives no reports.
FirmwareReports MakeImageReports(std::span<const std::uint8_t> image);

// The percent the update shows after `full_packets` full data reports of the
// image: full_packets x 90 / (image size / 48) + 10. An image without a full
// report stays at 10.
int ProgressPercent(std::size_t full_packets, std::size_t image_size);

}  // namespace vantrel
