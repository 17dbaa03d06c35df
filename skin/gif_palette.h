#pragma once

#include <cstdint>
#include <vector>

#include "skin/gif_writer.h"

// Turns drawn frames (32-bit colour with alpha) into an indexed GIF
// animation. GIF transparency is all or nothing, so soft edges are laid over
// a matte colour: the colour of the surface the animation is meant to sit on.
namespace skin {

struct RgbaFrame {
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, not premultiplied, rows top to bottom
    int delay_cs = 4;
};

struct QuantizeOptions {
    std::uint32_t matte = 0x000000;  // 0xRRGGBB under partly transparent pixels
    int transparent_below = 8;       // alpha below this becomes the transparent entry
};

// One palette for all frames (median cut when more than 255 colours occur;
// the last entry is kept for transparency). Frames whose pixel count is not
// width x height make the result empty (no frames).
GifAnimation QuantizeFrames(int width, int height, const std::vector<RgbaFrame>& frames,
                            const QuantizeOptions& options);

}  // namespace skin
