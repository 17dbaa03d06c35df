// The GIF encoder and the palette builder, checked by decoding what they
// write with Qt's own GIF reader.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "skin/gif_palette.h"
#include "skin/gif_writer.h"

namespace skin {
namespace {

// Copies the encoder's bytes into a QByteArray so Qt's readers can take them through a QBuffer.
QByteArray ToBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The fixed seed gives the same indices on every run; each index lies in 0 .. colours - 1, so
// colours must be at least 1.
std::vector<std::uint8_t> RandomIndices(int count, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, colours - 1);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(count));
    for (auto& index : indices) {
        index = static_cast<std::uint8_t>(pick(random));
    }
    return indices;
}

// A 17 x 11 animation over a 5-colour palette whose last entry, 4, is transparent; three frames of
// random indices with seeds 1, 2 and 3 and delays of 5, 10 and 15 centiseconds.
GifAnimation SmallAnimation() {
    GifAnimation animation;
    animation.width = 17;
    animation.height = 11;
    // Palette entries are 0xRRGGBB, without alpha.
    animation.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
    animation.transparent_index = 4;
    for (unsigned seed : {1u, 2u, 3u}) {
        animation.frames.push_back({RandomIndices(17 * 11, 5, seed), static_cast<int>(seed) * 5});
    }
    return animation;
}

// The colour a decoder must show for a palette index.
QRgb Expected(const GifAnimation& animation, std::uint8_t index) {
    // A transparent index is expected as 0, that is alpha 0; every other index gets full alpha
    // over its palette colour.
    if (index == animation.transparent_index) {
        return 0;
    }
    return 0xFF000000u | animation.palette[index];
}

void ExpectFrame(const QImage& decoded, const GifAnimation& animation, const GifFrame& frame, int number) {
    ASSERT_EQ(decoded.size(), QSize(animation.width, animation.height)) << "frame " << number;
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    int wrong = 0;
    for (int y = 0; y < animation.height; ++y) {
        for (int x = 0; x < animation.width; ++x) {
            const QRgb want = Expected(animation, frame.indices[static_cast<std::size_t>(y * animation.width + x)]);
            const QRgb got = argb.pixel(x, y);
            // A transparent pixel only needs alpha 0, since a decoder may leave any colour under
            // it; every other pixel must match exactly.
            const bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
            // Differences are counted rather than asserted one by one, so a bad frame gives a
            // single failure with the number of wrong pixels.
            wrong += same ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels of frame " << number << " that differ from what was encoded";
}

TEST(GifWriter, EncodedAnimationPlaysBackFrameByFrameInQMovie) {
    const GifAnimation animation = SmallAnimation();
    QByteArray bytes = ToBytes(EncodeGif(animation));
    ASSERT_FALSE(bytes.isEmpty());
    // GIF89a is the version that has the extension blocks carrying delays, transparency and the
    // loop count.
    EXPECT_TRUE(bytes.startsWith("GIF89a"));
    QBuffer buffer(&bytes);
    QMovie movie(&buffer, "gif");
    ASSERT_TRUE(movie.isValid());
    EXPECT_EQ(movie.frameCount(), 3);
    EXPECT_EQ(movie.loopCount(), -1) << "loop count 0 in the NETSCAPE2.0 block means forever";
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(movie.jumpToFrame(i)) << "frame " << i;
        ExpectFrame(movie.currentImage(), animation, animation.frames[static_cast<std::size_t>(i)], i);
    }
}

TEST(GifWriter, EachFrameKeepsItsDelay) {
    const GifAnimation animation = SmallAnimation();
    QByteArray bytes = ToBytes(EncodeGif(animation));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    // Frame 1, for example, has delay_cs 10 and must report 100 ms.
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(reader.read().isNull()) << "frame " << i;
        // The reader reports the delay of the frame it has just read, in ms.
        EXPECT_EQ(reader.nextImageDelay(), animation.frames[static_cast<std::size_t>(i)].delay_cs * 10) << "frame " << i;
    }
}

TEST(GifWriter, LargeNoisyFramesSurviveTheDictionaryFillingUp) {
    // 256 colours of noise over 200 x 150 pixels need far more than 4096
    // codes, so the encoder must clear and restart its dictionary.
    GifAnimation animation;
    animation.width = 200;
    animation.height = 150;
    for (std::uint32_t i = 0; i < 256; ++i) {
        // i * 0x010101 is the grey (i, i, i) and the XOR clears its red byte again, giving 256
        // distinct colours (0, i, i); i = 9 gives 0x000909.
        animation.palette.push_back(i * 0x010101u ^ (i << 16));
    }
    // 30000 random indices over all 256 colours, so the minimum code size is 8 and codes have to
    // grow up to 12 bits.
    animation.frames.push_back({RandomIndices(200 * 150, 256, 7), 3});
    // The second frame, all index 9, must still decode correctly after the noisy one.
    animation.frames.push_back({std::vector<std::uint8_t>(200 * 150, 9), 3});
    QByteArray bytes = ToBytes(EncodeGif(animation));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    for (int i = 0; i < 2; ++i) {
        const QImage frame = reader.read();
        // errorString says why the reader gave up, if it did.
        ASSERT_FALSE(frame.isNull()) << "frame " << i << ": " << reader.errorString().toStdString();
        ExpectFrame(frame, animation, animation.frames[static_cast<std::size_t>(i)], i);
    }
}

TEST(GifWriter, LoopCountIsWrittenForTheDecoder) {
    GifAnimation animation = SmallAnimation();
    animation.loop_count = 3;
    QByteArray bytes = ToBytes(EncodeGif(animation));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    EXPECT_EQ(reader.loopCount(), 3);
}

TEST(GifWriter, FourEqualIndicesGiveTheHandComputedCodeStream) {
    // Codes of 3 bits: clear 4, 0, 6 (the string 0 0), 0, end 5; packed least
    // significant bit first: 100 000 011 000 101 read right to left.
    EXPECT_EQ(LzwCompress({0, 0, 0, 0}, 2), (std::vector<std::uint8_t>{0x84, 0x51}));
}

TEST(GifWriter, CodeSizeFollowsThePaletteSize) {
    // The result is the fewest bits that index every palette colour, but never fewer than 2: 1 and
    // 4 colours need 2, 5 needs 3, 17 needs 5 and 256 needs 8.
    EXPECT_EQ(MinCodeSize(1), 2);
    EXPECT_EQ(MinCodeSize(4), 2);
    EXPECT_EQ(MinCodeSize(5), 3);
    EXPECT_EQ(MinCodeSize(16), 4);
    EXPECT_EQ(MinCodeSize(17), 5);
    EXPECT_EQ(MinCodeSize(256), 8);
}

TEST(GifWriter, PaletteTableIsPaddedToAPowerOfTwo) {
    GifAnimation animation = SmallAnimation();  // 5 colours: a table of 8
    const std::vector<std::uint8_t> bytes = EncodeGif(animation);
    ASSERT_GT(bytes.size(), 13u + 24u);
    // Byte 10 is the packed field of the logical screen descriptor that follows the 6-byte
    // signature; its low three bits n give a table of 2^(n+1) entries.
    EXPECT_EQ(bytes[10] & 0x07, 2) << "table size field: 2^(2+1) = 8 entries";
    // The table starts at byte 13; entry 5, the first padding entry, starts at 13 + 3 * 5.
    EXPECT_EQ(bytes[13 + 3 * 5], 0) << "padding entries are black";
    // 8 entries of 3 bytes end at 13 + 24, where an extension introducer 0x21 must follow.
    EXPECT_EQ(bytes[13 + 24], 0x21) << "the loop block follows the table";
}

TEST(GifWriter, InconsistentAnimationsAreRefused) {
    const GifAnimation good = SmallAnimation();
    EXPECT_EQ(CheckGif(good), GifProblem::kNone);

    GifAnimation bad = good;
    // Each case changes one field of a fresh copy of the good animation, so only that field can
    // cause the verdict.
    bad.width = 0;
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadSize);
    bad = good;
    bad.palette.clear();
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadPalette);
    bad = good;
    // 257 entries is one more than a GIF colour table can hold; an empty palette is refused too.
    bad.palette.resize(257);
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadPalette);
    bad = good;
    // 5 equals the palette size and so lies past its last entry.
    bad.transparent_index = 5;
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadTransparency);
    bad = good;
    bad.frames.clear();
    EXPECT_EQ(CheckGif(bad), GifProblem::kNoFrames);
    bad = good;
    bad.frames[1].indices.pop_back();
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadFrame);
    bad = good;
    bad.frames[2].indices[0] = 5;
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadFrame) << "an index past the palette";
    bad = good;
    // 70000 centiseconds does not fit the 16-bit delay field of a GIF.
    bad.frames[0].delay_cs = 70000;
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadDelay);
    bad = good;
    bad.loop_count = -1;
    EXPECT_EQ(CheckGif(bad), GifProblem::kBadLoop);
    // A refused animation is not encoded at all: EncodeGif gives an empty vector.
    EXPECT_TRUE(EncodeGif(bad).empty());
}

TEST(GifPalette, FewColoursKeepTheirExactValues) {
    // Pixels are 0xAARRGGBB; the third is fully transparent and the fourth repeats the first.
    RgbaFrame frame{{0xFFFF0000, 0xFF00FF00, 0x00000000, 0xFFFF0000}, 7};
    // QuantizeFrames takes the width, the height, the RGBA frames and the options, and keeps each
    // frame's delay.
    const GifAnimation animation = QuantizeFrames(2, 2, {frame}, {});
    ASSERT_EQ(animation.frames.size(), 1u);
    EXPECT_EQ(animation.frames[0].delay_cs, 7);
    const auto& indices = animation.frames[0].indices;
    EXPECT_EQ(animation.palette[indices[0]], 0xFF0000u);
    EXPECT_EQ(animation.palette[indices[1]], 0x00FF00u);
    EXPECT_EQ(indices[2], animation.transparent_index);
    // Equal colours share one palette index.
    EXPECT_EQ(indices[3], indices[0]);
    EXPECT_EQ(CheckGif(animation), GifProblem::kNone);
}

TEST(GifPalette, PartlyTransparentPixelsAreLaidOverTheMatte) {
    QuantizeOptions options;
    options.matte = 0x0000FF;
    // Red at alpha 0x80 over a blue matte, then red at alpha 4.
    const RgbaFrame frame{{0x80FF0000, 0x04FF0000}, 4};
    const GifAnimation animation = QuantizeFrames(2, 1, {frame}, options);
    const std::uint32_t blended = animation.palette[animation.frames[0].indices[0]];
    // 0x80 is 128 of 255, so red becomes about 255 * 128 / 255 = 128 and the matte's blue about
    // 255 * 127 / 255 = 127; rounding may move each by 1.
    EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 1);
    EXPECT_EQ(static_cast<int>((blended >> 8) & 0xFF), 0);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 1);
    EXPECT_EQ(animation.frames[0].indices[1], animation.transparent_index) << "alpha 4 is below the cut";
}

TEST(GifPalette, ManyColoursAreReducedToOnePaletteOfAtMost256) {
    // 4096 distinct colours in two frames.
    RgbaFrame first;
    RgbaFrame second;
    for (std::uint32_t i = 0; i < 2048; ++i) {
        // 64 x 32 = 2048 pixels per frame: the low 6 bits of i fill the top of the red byte and
        // the other 5 the top of green, so i = 65 gives red 4 and green 4; the second frame adds
        // blue 0xC0, so the frames share no colour.
        first.pixels.push_back(0xFF000000u | ((i & 0x3F) << 18) | ((i >> 6) << 10));
        second.pixels.push_back(0xFF000000u | ((i & 0x3F) << 18) | ((i >> 6) << 10) | 0xC0);
    }
    const GifAnimation animation = QuantizeFrames(64, 32, {first, second}, {});
    ASSERT_EQ(animation.frames.size(), 2u);
    EXPECT_LE(animation.palette.size(), 256u);
    EXPECT_EQ(CheckGif(animation), GifProblem::kNone);
    int worst = 0;
    // Only the first frame is measured, each channel of each pixel against its palette colour,
    // keeping the worst difference.
    for (std::size_t i = 0; i < first.pixels.size(); ++i) {
        const std::uint32_t want = first.pixels[i] & 0xFFFFFF;
        const std::uint32_t got = animation.palette[animation.frames[0].indices[i]];
        for (int shift : {0, 8, 16}) {
            worst = std::max(worst, std::abs(static_cast<int>((want >> shift) & 0xFF) - static_cast<int>((got >> shift) & 0xFF)));
        }
    }
    EXPECT_LT(worst, 48) << "largest channel error after reduction";
}

TEST(GifPalette, FramesOfTheWrongSizeGiveNoAnimation) {
    // Three pixels for a 2 x 2 frame do not match the size, so no frames result and nothing is
    // encoded.
    const RgbaFrame frame{{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 4};
    const GifAnimation animation = QuantizeFrames(2, 2, {frame}, {});
    EXPECT_TRUE(animation.frames.empty());
    EXPECT_TRUE(EncodeGif(animation).empty());
}

}  // namespace
}  // namespace skin
