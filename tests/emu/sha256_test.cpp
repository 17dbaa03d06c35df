/*
 * Tests the incremental SHA-256 hasher. Update takes a byte span built from a pointer and a
 * length, and it can be called any number of times. HexDigest returns the lower-case hex digest of
 * everything fed so far. The checks cover the standard vectors, a long input, byte-at-a-time
 * feeding, and taking a digest in mid-stream.
 */
#include "emu/sha256.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel::emu {
namespace {

std::string HashOf(const std::string& text) {
    Sha256 hash;
    // The string's chars are viewed as unsigned bytes in place; an empty string gives a
    // zero-length span.
    hash.Update({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return hash.HexDigest();
}

TEST(Sha256Test, MatchesTheStandardTestVectors) {
    EXPECT_EQ(HashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(HashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HashOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256Test, AMillionBytesGiveTheStandardDigest) {
    // One million bytes spans many 64-byte blocks, so the block loop and the length padding are
    // exercised far past a single block.
    EXPECT_EQ(HashOf(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Test, DataFedInPiecesHashesAsOneStream) {
    const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha256 hash;
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Feeding one byte per call forces partial blocks to be buffered across calls.
        hash.Update({&byte, 1});
    }
    EXPECT_EQ(hash.HexDigest(), HashOf(text));
}

TEST(Sha256Test, TakingADigestDoesNotDisturbTheRunningHash) {
    Sha256 hash;
    const std::string first = "ab";
    const std::string second = "c";
    hash.Update({reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
    // This check and the next pass only if HexDigest leaves the running state untouched, so that
    // appending "c" afterwards still yields the hash of "abc".
    EXPECT_EQ(hash.HexDigest(), HashOf("ab"));
    hash.Update({reinterpret_cast<const std::uint8_t*>(second.data()), second.size()});
    EXPECT_EQ(hash.HexDigest(), HashOf("abc"));
}

}  // namespace
}  // namespace vantrel::emu
