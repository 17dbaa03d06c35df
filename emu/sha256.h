#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vantrel::emu {

// Incremental SHA-256 (FIPS 180-4). A plain value: copying it forks the
// running hash, so a digest can be taken in the middle of a stream.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void Update(std::span<const std::uint8_t> bytes);
    // The digest of everything given so far; the object keeps accepting data.
    Digest Finish() const;
    // Finish() as 64 lower-case hex digits.
    std::string HexDigest() const;

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t total_bytes_ = 0;
};

}  // namespace vantrel::emu
