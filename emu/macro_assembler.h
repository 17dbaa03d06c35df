#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace vantrel::emu {

// Puts macro uploads back together. A macro travels in up to 15 packets of
// up to 27 bytes; the packet field says (index << 4) | count. The first data
// byte of the whole macro is its slot (the button's key_code).
class MacroAssembler {
public:
    enum class Result {
        kStored,    // the last packet of a macro arrived; the slot holds it now
        kPending,   // a packet of an unfinished macro was taken
        kRejected,  // out of order, wrong count, bad length or empty: the partial macro is dropped
    };

    // One 0x08 packet: its packet field, its length byte and its 27 data bytes.
    Result Take(std::uint8_t packet_field, std::uint8_t length, std::span<const std::uint8_t> data);

    // Slot (key_code) to its data, key_code byte first.
    const std::map<int, std::vector<std::uint8_t>>& Macros() const { return macros_; }
    void Clear();

private:
    Result Reject();

    std::map<int, std::vector<std::uint8_t>> macros_;
    std::vector<std::uint8_t> partial_;
    int expected_index_ = 0;
    int expected_count_ = 0;
};

}  // namespace vantrel::emu
