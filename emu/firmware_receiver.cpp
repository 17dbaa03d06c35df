/*
 * Turns update-channel reports into a running image hash and counters. Take checks the report
 * number and channel, then acts on the code. A start resets everything, a finish marks the
 * transfer finished, and a data code hands one to three blocks through TakeBlocks to TakeBlock.
 * Only a block that arrives during a transfer, has the right CRC and carries the next number
 * reaches the hash. Progress reads these fields without changing them.
 */
#include "emu/firmware_receiver.h"

#include <algorithm>
#include <array>

#include "emu/crc16.h"

namespace vantrel::emu {

namespace {

// Update report, positions from its report number.
constexpr std::size_t kReportSize = 64;
constexpr std::size_t kReportNumberAt = 0;  // always 0x05
constexpr std::size_t kChannelAt = 1;       // always 0x02
constexpr std::size_t kCodeAt = 2;          // 0x02 start, 0x06 finish, 20/40/60 data (bytes of blocks)
constexpr std::size_t kFirstBlockAt = 4;
constexpr std::uint8_t kReportNumber = 0x05;
constexpr std::uint8_t kChannel = 0x02;
constexpr std::uint8_t kStartCode = 0x02;
constexpr std::uint8_t kFinishCode = 0x06;

// Block: number (little-endian, from 0), 16 image bytes, CRC-16/MODBUS of
// the first 18 bytes (little-endian).
constexpr std::size_t kBlockSize = 20;
constexpr std::size_t kBlockDataAt = 2;
constexpr std::size_t kBlockDataSize = 16;
constexpr std::size_t kBlockCrcAt = 18;
constexpr int kMaxBlocksPerReport = 3;

std::uint16_t LittleEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

bool FirmwareReceiver::Take(std::span<const std::uint8_t> written) {
    std::array<std::uint8_t, kReportSize> report{};
    // Copying into a zeroed 64-byte array makes a short write read as zero-padded and cuts a
    // longer one at 64 bytes, so every later index stays in range.
    std::copy_n(written.begin(), std::min(written.size(), kReportSize), report.begin());
    if (written.empty() || report[kReportNumberAt] != kReportNumber || report[kChannelAt] != kChannel) {
        return false;
    }
    const std::uint8_t code = report[kCodeAt];
    if (code == kStartCode) {
        Start();
        return true;
    }
    if (code == kFinishCode) {
        // A finish without a start leaves finished false, so Progress never reports a finished
        // transfer that never began.
        finished_ = started_;
        return true;
    }
    // A data code counts block bytes: 40 gives 2 blocks. 0 gives 0 blocks and 80 gives 4, and both
    // are refused, as is 30 because it is not a multiple of 20.
    const int block_count = code / static_cast<int>(kBlockSize);
    if (code % kBlockSize != 0 || block_count < 1 || block_count > kMaxBlocksPerReport) {
        return false;
    }
    TakeBlocks(report, block_count);
    return true;
}

FirmwareProgress FirmwareReceiver::Progress() const {
    FirmwareProgress progress;
    progress.started = started_;
    progress.finished = finished_;
    progress.blocks = blocks_;
    // Every taken block counts as 16 bytes, so 3 blocks report 48.
    progress.bytes = static_cast<std::size_t>(blocks_) * kBlockDataSize;
    progress.sha256 = started_ ? hash_.HexDigest() : std::string();
    progress.crc_errors = crc_errors_;
    progress.sequence_errors = sequence_errors_;
    return progress;
}

void FirmwareReceiver::Start() {
    *this = FirmwareReceiver();
    started_ = true;
}

void FirmwareReceiver::TakeBlocks(std::span<const std::uint8_t> report, int block_count) {
    for (int i = 0; i < block_count; ++i) {
        // Blocks start at 4, 24 and 44, so the third one ends exactly at byte 64.
        TakeBlock(report.subspan(kFirstBlockAt + static_cast<std::size_t>(i) * kBlockSize, kBlockSize));
    }
}

void FirmwareReceiver::TakeBlock(std::span<const std::uint8_t> block) {
    if (!started_ || finished_) {
        ++sequence_errors_;
        return;
    }
    // The CRC covers the 2-byte number and the 16 data bytes; a bad block is dropped without
    // advancing, so the next good block then fails the number check.
    if (Crc16Modbus(block.first(kBlockCrcAt)) != LittleEndian16(block, kBlockCrcAt)) {
        ++crc_errors_;
        return;
    }
    if (LittleEndian16(block, 0) != static_cast<std::uint16_t>(blocks_)) {  // numbers wrap past 65535
        ++sequence_errors_;
        return;
    }
    hash_.Update(block.subspan(kBlockDataAt, kBlockDataSize));
    ++blocks_;
}

}  // namespace vantrel::emu
