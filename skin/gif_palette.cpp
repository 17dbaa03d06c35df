/*
 * Builds one palette shared by all frames and turns each frame into palette indices. Every pixel
 * at or above the alpha threshold is blended onto the matte and counted in a histogram across all
 * frames. Up to 255 distinct colours become the palette as they are; more are reduced by median
 * cut to 255 count-weighted averages. Each distinct colour is then mapped once to its nearest
 * entry, and the matte is appended as the transparent entry. The frames are rewritten through that
 * lookup.
 */
#include "skin/gif_palette.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace skin {
namespace {

// 255 opaque entries plus the transparent one make GIF's limit of 256.
constexpr int kOpaqueColours = 255;  // one palette entry stays free for transparency

struct ColourCount {
    std::uint32_t rgb;
    std::uint64_t count;
};

// Channel 0 is red (bits 16-23), 1 is green, 2 is blue; the alpha byte is never read.
int Channel(std::uint32_t rgb, int channel) { return static_cast<int>((rgb >> (16 - 8 * channel)) & 0xFF); }

std::uint32_t Blend(std::uint32_t argb, std::uint32_t matte) {
    const int alpha = static_cast<int>(argb >> 24);
    std::uint32_t rgb = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int over = Channel(argb & 0xFFFFFF, channel);
        const int under = Channel(matte, channel);
        // Rounded mix: alpha 128 over red 255 on a black matte gives (255*128 + 127) / 255 = 128,
        // and alpha 255 returns the pixel's own channel exactly.
        const int mixed = (over * alpha + under * (255 - alpha) + 127) / 255;
        rgb |= static_cast<std::uint32_t>(mixed) << (16 - 8 * channel);
    }
    return rgb;
}

// A run of colours (sorted along one channel when it was split) that one
// palette entry will stand for.
struct Box {
    // A half-open range into the colour list. Boxes never overlap and together cover the list, so
    // sorting one box leaves the others valid.
    std::size_t begin;
    std::size_t end;
    int widest_channel = 0;
    int range = 0;
};

void Measure(Box& box, const std::vector<ColourCount>& colours) {
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            low[channel] = std::min(low[channel], Channel(colours[i].rgb, channel));
            high[channel] = std::max(high[channel], Channel(colours[i].rgb, channel));
        }
    }
    // Starting at -1 lets a one-colour box, where every range is 0, still pick a channel; on a tie
    // the lowest channel wins, red first.
    box.range = -1;
    for (int channel = 0; channel < 3; ++channel) {
        if (high[channel] - low[channel] > box.range) {
            box.range = high[channel] - low[channel];
            box.widest_channel = channel;
        }
    }
}

// Splits `box` at the median by pixel count along its widest channel.
Box SplitOff(Box& box, std::vector<ColourCount>& colours) {
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    const int channel = box.widest_channel;
    std::sort(first, last, [channel](const ColourCount& a, const ColourCount& b) {
        return Channel(a.rgb, channel) < Channel(b.rgb, channel);
    });
    std::uint64_t total = 0;
    for (auto it = first; it != last; ++it) {
        total += it->count;
    }
    std::uint64_t seen = 0;
    // The cut stays between begin + 1 and end - 1, so both halves keep a colour. Counts 10, 1, 1
    // cut after the first (10 * 2 >= 12), giving {10} and {1, 1}.
    std::size_t cut = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        seen += colours[i].count;
        cut = i + 1;
        if (seen * 2 >= total) {
            break;
        }
    }
    Box upper{cut, box.end};
    box.end = cut;
    Measure(box, colours);
    Measure(upper, colours);
    return upper;
}

std::uint32_t Average(const Box& box, const std::vector<ColourCount>& colours) {
    std::array<std::uint64_t, 3> sum{};
    std::uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            sum[channel] += static_cast<std::uint64_t>(Channel(colours[i].rgb, channel)) * colours[i].count;
        }
        total += colours[i].count;
    }
    std::uint32_t rgb = 0;
    for (int channel = 0; channel < 3; ++channel) {
        // total is never zero: every box is non-empty and each histogram count is at least 1.
        rgb |= static_cast<std::uint32_t>((sum[channel] + total / 2) / total) << (16 - 8 * channel);
    }
    return rgb;
}

std::vector<std::uint32_t> MedianCut(std::vector<ColourCount> colours) {
    std::vector<Box> boxes{{0, colours.size()}};
    Measure(boxes.front(), colours);
    while (static_cast<int>(boxes.size()) < kOpaqueColours) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            // One-colour boxes score -1, so they are picked only when nothing else can split, and
            // then the loop stops; on equal ranges the earlier box wins.
            return (a.end - a.begin > 1 ? a.range : -1) < (b.end - b.begin > 1 ? b.range : -1);
        });
        if (widest->end - widest->begin < 2) {
            break;
        }
        Box upper = SplitOff(*widest, colours);
        boxes.push_back(upper);
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes) {
        palette.push_back(Average(box, colours));
    }
    return palette;
}

// Squared RGB distance; on a tie the lower index wins, so a colour that is in the palette maps to
// an exact copy of itself.
std::uint8_t Nearest(std::uint32_t rgb, const std::vector<std::uint32_t>& palette) {
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int distance = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int d = Channel(rgb, channel) - Channel(palette[i], channel);
            distance += d * d;
        }
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

GifAnimation QuantizeFrames(int width, int height, const std::vector<RgbaFrame>& frames,
                            const QuantizeOptions& options) {
    GifAnimation animation;
    animation.width = width;
    animation.height = height;
    const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    const auto opaque = [&](std::uint32_t argb) { return static_cast<int>(argb >> 24) >= options.transparent_below; };

    // std::map keeps the colours in RGB order, so the same frames always give the same palette.
    std::map<std::uint32_t, std::uint64_t> histogram;
    for (const RgbaFrame& frame : frames) {
        if (frame.pixels.size() != pixels) {
            // Returns before any palette is set, leaving the palette and frames empty, which
            // CheckGif rejects.
            return animation;
        }
        for (std::uint32_t argb : frame.pixels) {
            if (opaque(argb)) {
                ++histogram[Blend(argb, options.matte)];
            }
        }
    }
    std::vector<ColourCount> colours;
    for (const auto& [rgb, count] : histogram) {
        colours.push_back({rgb, count});
    }
    if (colours.empty()) {
        // With no opaque pixels, the matte is the only colour entry; once the transparent matte is
        // appended the palette has two entries and every pixel gets index 1.
        animation.palette.push_back(options.matte);
    } else if (static_cast<int>(colours.size()) <= kOpaqueColours) {
        for (const ColourCount& colour : colours) {
            animation.palette.push_back(colour.rgb);
        }
    } else {
        animation.palette = MedianCut(std::move(colours));
    }

    std::map<std::uint32_t, std::uint8_t> lookup;
    for (const auto& [rgb, count] : histogram) {
        // Each distinct colour is searched once, not once per pixel; every key the frame loop
        // looks up later is inserted here, since it comes from the same Blend.
        lookup[rgb] = Nearest(rgb, animation.palette);
    }
    // The transparent entry is always last, at index 255 at most.
    animation.transparent_index = static_cast<int>(animation.palette.size());
    animation.palette.push_back(options.matte);
    for (const RgbaFrame& frame : frames) {
        GifFrame indexed;
        indexed.delay_cs = frame.delay_cs;
        indexed.indices.reserve(pixels);
        for (std::uint32_t argb : frame.pixels) {
            indexed.indices.push_back(opaque(argb) ? lookup[Blend(argb, options.matte)]
                                                   : static_cast<std::uint8_t>(animation.transparent_index));
        }
        animation.frames.push_back(std::move(indexed));
    }
    return animation;
}

}  // namespace skin
