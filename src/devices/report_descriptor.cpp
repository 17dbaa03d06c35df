/*
 * Walks a HID report descriptor item by item and adds up the bits of the Output items per report
 * id, tracking the global Report Size, Report Count and Report ID through Push and Pop. ReadItem
 * decodes one item from the front of the remaining bytes, OutputTally applies it, and
 * LargestOutputReportBytes moves on by the item's length until the bytes run out. A cut-off item,
 * a Pop with nothing pushed or a report above the hidraw cap abandons the whole result.
 */
#include "devices/report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vantrel {

namespace {

// Short-item prefix: bits 0-1 data size (3 means 4 bytes), bits 2-3 type,
// bits 4-7 tag.
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr unsigned kTypeMain = 0;
constexpr unsigned kTypeGlobal = 1;
// Tag values of the short-item encoding: the Output main item and the Report Size, Report ID,
// Report Count, Push and Pop global items.
constexpr unsigned kMainOutput = 0x9;
constexpr unsigned kGlobalReportSize = 0x7;
constexpr unsigned kGlobalReportId = 0x8;
constexpr unsigned kGlobalReportCount = 0x9;
constexpr unsigned kGlobalPush = 0xA;
constexpr unsigned kGlobalPop = 0xB;

// hidraw never moves more than this in one report.
constexpr std::uint64_t kMaxReportBits = 16384 * 8;

struct GlobalState {
    std::uint64_t report_size = 0;   // bits per field
    std::uint64_t report_count = 0;  // fields
    std::uint32_t report_id = 0;     // 0 while the descriptor declares none
};

struct Item {
    unsigned type = 0;
    unsigned tag = 0;
    std::uint32_t data = 0;
    std::size_t length = 0;  // prefix and data bytes
};

std::optional<Item> ReadItem(std::span<const std::uint8_t> rest) {
    const std::uint8_t prefix = rest[0];
    if (prefix == kLongItemPrefix) {
        // Long items carry vendor data only; skip them whole.
        if (rest.size() < 3 || rest.size() < 3u + rest[1]) return std::nullopt;
        // Type 3 is neither main nor global, so Apply ignores the item; with rest[1] = 5 the item
        // spans 8 bytes.
        return Item{.type = 3, .tag = 0xF, .data = 0, .length = 3u + rest[1]};
    }
    // For prefix 0x75 the size code is 1, the type 1 (global) and the tag 7 (Report Size), so one
    // data byte follows.
    const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
    if (rest.size() < 1 + size) return std::nullopt;
    std::uint32_t data = 0;
    // Data bytes are little-endian and are not sign-extended.
    for (std::size_t i = 0; i < size; ++i) data |= static_cast<std::uint32_t>(rest[1 + i]) << (8 * i);
    return Item{.type = (prefix >> 2) & 0x3u, .tag = static_cast<unsigned>(prefix >> 4), .data = data,
                .length = 1 + size};
}

class OutputTally {
public:
    bool Apply(const Item& item) {
        if (item.type == kTypeGlobal) return ApplyGlobal(item);
        if (item.type == kTypeMain && item.tag == kMainOutput) return AddOutput();
        return true;
    }

    std::optional<std::size_t> Largest() const {
        std::uint64_t largest = 0;
        // Bits round up to whole bytes: 12 bits give 2 bytes.
        for (const auto& [id, bits] : bits_) largest = std::max(largest, (bits + 7) / 8);
        if (bits_.empty()) return std::nullopt;
        return static_cast<std::size_t>(largest);
    }

private:
    bool ApplyGlobal(const Item& item) {
        switch (item.tag) {
            case kGlobalReportSize: state_.report_size = item.data; return true;
            case kGlobalReportCount: state_.report_count = item.data; return true;
            case kGlobalReportId: state_.report_id = item.data; return true;
            // Push saves the whole state, report id included, so a Pop restores all three values.
            case kGlobalPush: stack_.push_back(state_); return true;
            case kGlobalPop:
                if (stack_.empty()) return false;
                state_ = stack_.back();
                stack_.pop_back();
                return true;
            default: return true;
        }
    }

    bool AddOutput() {
        // Both factors fit 32 bits, so their product fits 64; the sum is
        // checked against the cap before it is formed.
        const std::uint64_t added = state_.report_size * state_.report_count;
        // A report id seen for the first time gets a zero entry, so even a zero-bit Output item
        // makes Largest return a value.
        std::uint64_t& bits = bits_[state_.report_id];
        // Comparing against the room left avoids overflow: with 131000 bits counted, adding 2000
        // exceeds the 72 left and fails.
        if (added > kMaxReportBits - bits) return false;
        bits += added;
        return true;
    }

    GlobalState state_;
    std::vector<GlobalState> stack_;
    std::map<std::uint32_t, std::uint64_t> bits_;
};

}  // namespace

std::optional<std::size_t> LargestOutputReportBytes(std::span<const std::uint8_t> descriptor) {
    OutputTally tally;
    while (!descriptor.empty()) {
        const std::optional<Item> item = ReadItem(descriptor);
        if (!item || !tally.Apply(*item)) return std::nullopt;
        descriptor = descriptor.subspan(item->length);
    }
    return tally.Largest();
}

}  // namespace vantrel
