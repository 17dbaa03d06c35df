/*
 * Joins macro packets in index order into one buffer and stores the finished macro under its first
 * byte. A packet out of step drops the partial macro, while stored macros stay until Clear.
 */
#include "emu/macro_assembler.h"

namespace vantrel::emu {

namespace {
constexpr std::size_t kMaxPacketData = 27;
}  // namespace

MacroAssembler::Result MacroAssembler::Take(std::uint8_t packet_field, std::uint8_t length,
                                            std::span<const std::uint8_t> data) {
    const int index = packet_field >> 4;
    const int count = packet_field & 0x0F;
    // The length must also fit inside the data given, so the copy below never reads past it; field
    // 0x21, meaning index 2 of 1, is refused.
    if (count == 0 || index >= count || length == 0 || length > kMaxPacketData || length > data.size()) {
        return Reject();
    }
    // Index 0 always starts over and discards any unfinished macro, so an upload can restart
    // without a reject.
    if (index == 0) {
        partial_.clear();
        expected_count_ = count;
    } else if (index != expected_index_ || count != expected_count_) {
        return Reject();
    }
    partial_.insert(partial_.end(), data.begin(), data.begin() + length);
    expected_index_ = index + 1;
    if (expected_index_ < expected_count_) {
        return Result::kPending;
    }
    // The partial buffer holds at least one byte here; a macro with the same first byte replaces
    // the stored one.
    macros_[partial_.front()] = std::move(partial_);
    partial_.clear();
    expected_index_ = 0;
    expected_count_ = 0;
    return Result::kStored;
}

void MacroAssembler::Clear() {
    macros_.clear();
    partial_.clear();
    expected_index_ = 0;
    expected_count_ = 0;
}

MacroAssembler::Result MacroAssembler::Reject() {
    partial_.clear();
    expected_index_ = 0;
    expected_count_ = 0;
    return Result::kRejected;
}

}  // namespace vantrel::emu
