// The lighting preview strip: what the mouse shows at each brightness.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "ui/main/lighting_preview.h"

namespace vantrel {
namespace {

// Every strip is rendered at this size; BrightestInside skips 4 pixels at the top and bottom and
// 10 at each side as the border.
constexpr QSize kStrip{300, 36};

// The brightest channel value inside the strip, its border left out.
int BrightestInside(const QPixmap& strip) {
    // Converting to ARGB32 gives pixelColor one known format, and taking the maximum of red, green
    // and blue rates a light by its strongest channel.
    const QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    int brightest = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 10; x < image.width() - 10; ++x) {
            const QColor c = image.pixelColor(x, y);
            brightest = std::max({brightest, c.red(), c.green(), c.blue()});
        }
    }
    return brightest;
}

// Mode 1 with a single blue colour and six zeros at speed 5; the tests vary only brightness and
// mode.
LightPreviewInput Breathing(int brightness) {
    LightPreviewInput input;
    input.mode = 1;
    input.brightness = brightness;
    input.speed = 5;
    input.colours = {0x0000FF, 0, 0, 0, 0, 0, 0};
    return input;
}

TEST(LightingPreview, BrightnessZeroIsDarkAsTheMouseIs) {
    // Each of the six modes at brightness 0 may reach at most 4 in any channel, which allows a
    // little shading.
    for (int mode = 0; mode < 6; ++mode) {
        LightPreviewInput input = Breathing(0);
        input.mode = mode;
        EXPECT_LE(BrightestInside(RenderLightPreview(input, kStrip, 1.0)), 4)
            << "mode " << mode << " at brightness 0 shows no light";
    }
}

TEST(LightingPreview, MoreBrightnessShowsMoreLight) {
    // Starting at -1 lets the first level pass with any value; after that the brightest channel
    // must rise strictly from level 1 to 5 to 10 to 15.
    int previous = -1;
    for (int brightness : {1, 5, 10, 15}) {
        const int brightest = BrightestInside(RenderLightPreview(Breathing(brightness), kStrip, 1.0));
        EXPECT_GT(brightest, previous) << "brightness " << brightness;
        previous = brightest;
    }
    EXPECT_GE(previous, 240) << "full brightness shows the colour at full strength";
}

}  // namespace
}  // namespace vantrel
