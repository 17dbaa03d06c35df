/*
 * Builds the 64-byte update-channel reports a test sends. UpdateControl fills the five-byte head
 * of a control report, and UpdateStart and UpdateFinish are two fixed control reports. UpdateData
 * packs numbered 16-byte blocks, each with its CRC. UpdateReportsFor chains them for a whole
 * image: start first, then data reports whose block numbers run on from one report to the next,
 * then finish. TestImage gives a repeatable image to cut into blocks.
 */
#pragma once

// Update-channel reports built the way the host sends an image.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "emu/crc16.h"

namespace vantrel::emu::test {

using Report64 = std::vector<std::uint8_t>;

inline Report64 UpdateControl(std::uint8_t code, std::uint8_t value) {
    // Every byte past the five-byte head keeps this 0xFF fill.
    Report64 report(64, 0xFF);
    report[0] = 0x05;
    report[1] = 0x02;
    report[2] = code;
    report[3] = 0x00;
    report[4] = value;
    return report;
}

inline Report64 UpdateStart() { return UpdateControl(0x02, 0x01); }
inline Report64 UpdateFinish() { return UpdateControl(0x06, 0x02); }

// A data report with one block per entry of `block_data` (up to 16 bytes
// each, padded with 0xFF), numbered from `first_block`.
inline Report64 UpdateData(std::uint16_t first_block, const std::vector<std::vector<std::uint8_t>>& block_data) {
    Report64 report(64, 0xFF);
    report[0] = 0x05;
    report[1] = 0x02;
    // The length of the block area is 20 bytes per block, so three blocks give 60, which with the
    // four head bytes fills all 64.
    report[2] = static_cast<std::uint8_t>(20 * block_data.size());
    report[3] = 0x00;
    for (std::size_t b = 0; b < block_data.size(); ++b) {
        std::uint8_t* block = report.data() + 4 + 20 * b;
        const auto number = static_cast<std::uint16_t>(first_block + b);
        block[0] = static_cast<std::uint8_t>(number);
        block[1] = static_cast<std::uint8_t>(number >> 8);
        std::fill(block + 2, block + 18, 0xFF);
        std::copy(block_data[b].begin(), block_data[b].end(), block + 2);
        // The CRC covers the two number bytes and all 16 data bytes, padding included, and is
        // stored low byte first, like the number.
        const std::uint16_t crc = Crc16Modbus({block, 18});
        block[18] = static_cast<std::uint8_t>(crc);
        block[19] = static_cast<std::uint8_t>(crc >> 8);
    }
    return report;
}

// Start, the image in 48-byte data reports and a shorter tail, finish.
inline std::vector<Report64> UpdateReportsFor(const std::vector<std::uint8_t>& image) {
    std::vector<Report64> reports{UpdateStart()};
    std::size_t offset = 0;
    std::uint16_t block = 0;
    while (offset < image.size()) {
        std::vector<std::vector<std::uint8_t>> blocks;
        // Each report takes up to three blocks of up to 16 bytes. A 100-byte image gives blocks
        // 0–2, then 3–5, then block 6 holding the last 4 bytes. An empty image gives only start
        // and finish.
        for (int i = 0; i < 3 && offset < image.size(); ++i) {
            const std::size_t take = std::min<std::size_t>(16, image.size() - offset);
            blocks.emplace_back(image.begin() + static_cast<long>(offset),
                                image.begin() + static_cast<long>(offset + take));
            offset += take;
        }
        reports.push_back(UpdateData(block, blocks));
        block = static_cast<std::uint16_t>(block + blocks.size());
    }
    reports.push_back(UpdateFinish());
    return reports;
}

inline std::vector<std::uint8_t> TestImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Byte i is (7i + 3) mod 256, giving 3, 10, 17 and so on. Because 7 is odd, the 256 values
        // of each period are all distinct.
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return image;
}

}  // namespace vantrel::emu::test
