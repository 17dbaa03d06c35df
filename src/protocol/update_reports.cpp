/*
 * Builds the 64-byte reports of the firmware-update channel. Start and finish reports share one
 * control layout, and each data report packs up to three 20-byte blocks, each a little-endian
 * block number, 16 image bytes and a CRC over both. Every layout is filled with kUpdateFill before
 * its named fields are written, so untouched bytes stay 0xFF, and ToReport copies the packed
 * struct byte for byte into the report array.
 */
#include "protocol/update_reports.h"

#include <algorithm>
#include <cstring>

#include "protocol/command_frame.h"

namespace vantrel {

namespace {

constexpr std::uint16_t kCrcInitial = 0xFFFF;
constexpr std::uint16_t kCrcPolynomial = 0xA001;  // 0x8005 reflected
constexpr std::size_t kBlockRecordBytes = sizeof(FirmwareBlock);  // 20: what the report code counts

// The percent of the image that comes before the blocks, and the share the
// blocks get.
constexpr std::size_t kProgressBefore = 10;
constexpr std::size_t kProgressOfBlocks = 90;

template <typename Layout>
UpdateReport ToReport(const Layout& layout) {
    // The structs are copied raw, so a layout that grows or gains padding must still be exactly 64
    // bytes or this stops compiling.
    static_assert(sizeof(Layout) == kUpdateReportLength);
    UpdateReport report;
    std::memcpy(report.data(), &layout, sizeof(Layout));
    return report;
}

UpdateReportHeader MakeHeader(std::uint8_t code) {
    return {kUpdateReportNumber, kUpdateReportKind, code, 0x00};
}

UpdateReport ControlReport(std::uint8_t code, std::uint8_t argument) {
    UpdateControlReport layout;
    // Filling first is what leaves every byte after the argument at 0xFF; the header and argument
    // then overwrite positions 0 to 4.
    std::memset(&layout, kUpdateFill, sizeof layout);
    layout.header = MakeHeader(code);
    layout.argument = argument;
    return ToReport(layout);
}

FirmwareBlock MakeBlock(std::span<const std::uint8_t> image, std::size_t number) {
    FirmwareBlock block;
    std::memset(&block, kUpdateFill, sizeof block);
    const Le16 number_field = ToLe16(static_cast<unsigned>(number));
    block.number[0] = number_field.low;
    block.number[1] = number_field.high;
    // Block 6 of a 100-byte image starts at byte 96 and copies only 4 bytes; the other 12 data
    // bytes keep the fill.
    const std::size_t first = number * kFirmwareBlockBytes;
    const std::size_t length = std::min(kFirmwareBlockBytes, image.size() - first);
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(first), length, block.data);
    // The CRC covers the first 18 bytes as written, number then data, so the number must be set
    // before this copy.
    std::uint8_t covered[kCrcCoveredBytes];
    std::memcpy(covered, &block, kCrcCoveredBytes);
    const Le16 crc = ToLe16(Crc16Modbus(covered));
    block.crc[0] = crc.low;
    block.crc[1] = crc.high;
    return block;
}

// Rounds up: 100 bytes give 7 blocks, the last one partial.
std::size_t BlockCount(std::size_t image_size) {
    return (image_size + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes;
}

}  // namespace

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = kCrcInitial;
    for (const std::uint8_t byte : bytes) {
        // Each byte goes into the low half, then eight right shifts, XORing in the reflected
        // polynomial whenever a 1 bit falls out.
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            const bool low_bit = (crc & 1) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (low_bit) crc ^= kCrcPolynomial;
        }
    }
    return crc;
}

UpdateReport MakeStartReport() { return ControlReport(kUpdateStartCode, kUpdateStartArgument); }

UpdateReport MakeFinishReport() { return ControlReport(kUpdateFinishCode, kUpdateFinishArgument); }

bool ImageFitsUpdate(std::size_t image_size) { return image_size <= kMaxImageBytes; }

std::size_t DataReportCount(std::size_t image_size) {
    return (image_size + kImageBytesPerReport - 1) / kImageBytesPerReport;
}

std::optional<UpdateReport> MakeDataReport(std::span<const std::uint8_t> image, std::size_t packet) {
    if (!ImageFitsUpdate(image.size()) || packet >= DataReportCount(image.size())) return std::nullopt;
    const std::size_t first_block = packet * kBlocksPerReport;
    // Only the last report can be short: for 100 bytes, packet 2 starts at block 6 of 7 and
    // carries one block, so its code is 20.
    const std::size_t blocks = std::min(kBlocksPerReport, BlockCount(image.size()) - first_block);
    UpdateDataReport layout;
    std::memset(&layout, kUpdateFill, sizeof layout);
    layout.header = MakeHeader(static_cast<std::uint8_t>(blocks * kBlockRecordBytes));
    for (std::size_t i = 0; i < blocks; ++i) layout.blocks[i] = MakeBlock(image, first_block + i);
    return ToReport(layout);
}

FirmwareReports MakeImageReports(std::span<const std::uint8_t> image) {
    FirmwareReports result;
    if (!ImageFitsUpdate(image.size())) {
        result.error = "the firmware image of " + std::to_string(image.size()) + " bytes is larger than the " +
                       std::to_string(kMaxImageBytes) + " bytes that 16-bit block numbers can address";
        return result;
    }
    const std::size_t count = DataReportCount(image.size());
    result.reports.reserve(count);
    // The dereference holds because the size was checked and every packet is below the count.
    for (std::size_t packet = 0; packet < count; ++packet) result.reports.push_back(*MakeDataReport(image, packet));
    return result;
}

int ProgressPercent(std::size_t full_packets, std::size_t image_size) {
    const std::size_t full_reports = image_size / kImageBytesPerReport;
    if (full_reports == 0) return static_cast<int>(kProgressBefore);
    // Multiplies before dividing to keep integer precision: a 480-byte image has 10 full reports,
    // and after 5 this gives 5 x 90 / 10 + 10 = 55.
    return static_cast<int>(full_packets * kProgressOfBlocks / full_reports + kProgressBefore);
}

}  // namespace vantrel
