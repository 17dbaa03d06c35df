#pragma once

#include <cstdint>
#include <vector>

// A small GIF89a encoder for the skin's animations: one global palette,
// LZW-compressed frames, a graphic control extension per frame (delay,
// transparency, restore-to-background disposal) and the NETSCAPE2.0 loop
// block. Qt reads GIF but cannot write it, hence our own.
namespace skin {

struct GifFrame {
    std::vector<std::uint8_t> indices;  // palette index per pixel, rows top to bottom
    int delay_cs = 4;                   // display time in 1/100 s (0 to 65535)
};

struct GifAnimation {
    int width = 0;                        // pixels, 1 to 65535
    int height = 0;
    std::vector<std::uint32_t> palette;   // 0xRRGGBB, 1 to 256 entries
    int transparent_index = -1;           // palette entry shown as transparent; -1 none
    int loop_count = 0;                   // repetitions after the first run; 0 forever
    std::vector<GifFrame> frames;         // at least one
};

// Why an animation cannot be encoded; kNone when it can.
enum class GifProblem { kNone, kBadSize, kBadPalette, kNoFrames, kBadFrame, kBadDelay, kBadTransparency, kBadLoop };
GifProblem CheckGif(const GifAnimation& animation);

// The complete file. Empty when CheckGif finds a problem.
std::vector<std::uint8_t> EncodeGif(const GifAnimation& animation);

// The LZW code stream of one frame as GIF stores it, before it is cut into
// sub-blocks: variable-width codes from min_code_size + 1 up to 12 bits,
// least significant bit first, starting with a clear code and ending with
// the end-of-information code. Every index must be below 1 << min_code_size.
std::vector<std::uint8_t> LzwCompress(const std::vector<std::uint8_t>& indices, int min_code_size);

// The smallest code size GIF allows for a palette of `colours` entries (2 to 8).
int MinCodeSize(int colours);

}  // namespace skin
