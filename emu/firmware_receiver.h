#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "emu/sha256.h"

namespace vantrel::emu {

// Where an update stands, as the state JSON shows it.
struct FirmwareProgress {
    bool started = false;
    bool finished = false;
    int blocks = 0;          // blocks taken: right number and right CRC
    std::size_t bytes = 0;   // 16 per block, padding of a short last block included
    std::string sha256;      // of all taken block data; empty before a start
    int crc_errors = 0;      // blocks dropped for a wrong CRC
    int sequence_errors = 0; // blocks dropped for not being the next one, or sent outside a transfer
};

// The mouse's side of the update channel: a start report, data reports of
// up to three CRC-guarded 20-byte blocks, a finish report. A block is taken
// only when its number is the next one expected and its CRC is right, so an
// image with a bad block stops growing at that block, as the flash loader
// would refuse to write past a gap.
class FirmwareReceiver {
public:
    // Takes one update report as written (64 bytes, report number 0x05
    // first; shorter reads as zero-padded). Returns false when it is not an
    // update report this channel knows.
    bool Take(std::span<const std::uint8_t> report);

    FirmwareProgress Progress() const;

private:
    void Start();
    void TakeBlocks(std::span<const std::uint8_t> report, int block_count);
    void TakeBlock(std::span<const std::uint8_t> block);

    bool started_ = false;
    bool finished_ = false;
    int blocks_ = 0;
    int crc_errors_ = 0;
    int sequence_errors_ = 0;
    Sha256 hash_;
};

}  // namespace vantrel::emu
