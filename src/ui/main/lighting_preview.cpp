/*
 * Draws the lighting preview strip. Gradient samples ColourAt at evenly spaced points across the
 * width and scales each colour by the brightness. ColourAt finds the mode's effect entry and
 * builds the colour for its look, either from the record's colours or from a hue.
 * RenderLightPreview fills a rounded rectangle with that horizontal gradient on a pixmap at the
 * screen's pixel density, then outlines it.
 */
#include "ui/main/lighting_preview.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/main/lighting_effects.h"

namespace vantrel {

namespace {

// 96 intervals give 97 stops, at 0, 1/96, ... and 1, so both ends of the strip get their own
// sample.
constexpr int kStops = 96;               // gradient stops along the strip
constexpr double kNeonSaturation = 0.55;
// Flash starts from this level, so the strip is never fully dark between flashes.
constexpr double kReactiveBase = 0.08;   // the strip between two clicks
// A point this far from a flash's centre has d = 1, so its level is exp(-1), about 0.37 of the
// peak.
constexpr double kReactiveWidth = 0.045; // width of one click's flash, in strip lengths
constexpr double kRadius = 8.0;
const QColor kBorder(0x2A, 0x2F, 0x3A);

struct Rgb {
    double r, g, b;
};

// The low byte is red: 0x0000FF gives (1, 0, 0) and 0xFF0000 gives (0, 0, 1).
Rgb FromColourRef(int colour) {
    return {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0};
}

Rgb FromHue(double hue, double saturation) {
    // Subtracting the floor wraps any hue into [0, 1), so 1.25 becomes 0.25. Callers can pass t *
    // waves without reducing it. The value is always full.
    const QColor colour = QColor::fromHsvF(static_cast<float>(hue - std::floor(hue)), static_cast<float>(saturation), 1.0f);
    return {colour.redF(), colour.greenF(), colour.blueF()};
}

// t = 0 gives a, t = 1 gives b, and t = 0.5 gives the midpoint of each channel.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// 0 to 1 and back `waves` times along the strip.
double Breath(double t, int waves) { return 0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * t * waves); }

// The colour cycle runs through the seven colours once, blending each into the next.
Rgb CycleColour(const std::array<int, 7>& colours, double t) {
    // Position runs from 0 to 6. The clamp keeps first between 0 and 5, so first + 1 is always a
    // valid index. At t = 1, first is 5 with fraction 1, which is exactly colour 7. At t = 0.5,
    // position is 3, which is exactly colour 4.
    const double position = t * (colours.size() - 1);
    const auto first = static_cast<std::size_t>(std::clamp(std::floor(position), 0.0, colours.size() - 2.0));
    return Mix(FromColourRef(colours[first]), FromColourRef(colours[first + 1]), position - first);
}

double Flash(double t, int waves) {
    double strongest = kReactiveBase;
    for (int k = 1; k <= waves; ++k) {
        // The flashes are spaced evenly and kept away from both ends: with 2 waves the centres are
        // at 1/3 and 2/3.
        const double centre = static_cast<double>(k) / (waves + 1);
        const double d = (t - centre) / kReactiveWidth;
        strongest = std::max(strongest, std::exp(-d * d));
    }
    return strongest;
}

Rgb ColourAt(const LightPreviewInput& input, double t, int waves) {
    const LightEffectInfo* effect = FindLightEffect(input.mode);
    // A mode with no effect entry draws a black strip.
    if (!effect) return {0, 0, 0};
    switch (effect->look) {
        case LightLook::kRainbowWave: return FromHue(t * waves, 1.0);
        case LightLook::kRainbowBreathing: {
            // The level runs from 0.35 to 1, so the darkest part of the breath still shows the
            // hue. The hue itself turns only once along the strip.
            const double level = 0.35 + 0.65 * Breath(t, waves);
            const Rgb hue = FromHue(t, 1.0);
            return {hue.r * level, hue.g * level, hue.b * level};
        }
        case LightLook::kColourCycle: return CycleColour(input.colours, t);
        case LightLook::kBreathing: {
            // Only colour 1 of the record is used. Its level runs from 0.15 to 1 and back once per
            // wave.
            const double level = 0.15 + 0.85 * Breath(t, waves);
            const Rgb colour = FromColourRef(input.colours[0]);
            return {colour.r * level, colour.g * level, colour.b * level};
        }
        // The hue is turned half a turn and paler than the rainbow looks.
        case LightLook::kNeon: return FromHue(t * waves + 0.5, kNeonSaturation);
        case LightLook::kReactive: {
            const double level = Flash(t, waves);
            // The hue runs from 0.5 to 1.1 along the strip, which FromHue wraps past 1.
            const Rgb hue = FromHue(t * 0.6 + 0.5, 0.8);
            return {hue.r * level, hue.g * level, hue.b * level};
        }
    }
    // Reached only for a look value outside the cases above.
    return {0, 0, 0};
}

QLinearGradient Gradient(const LightPreviewInput& input, const QSize& size) {
    // Brightness 0 is dark, as the mouse's lights are then.
    const double light = static_cast<double>(std::clamp(input.brightness, 0, kLightLevelMax)) / kLightLevelMax;
    // Speed sets the number of waves: speeds 0 to 4 give 1, speed 5 gives 2 and speed 14 gives 3.
    const int waves = 1 + std::clamp(input.speed, 0, kLightLevelMax) / 5;
    QLinearGradient gradient(0, 0, size.width(), 0);
    for (int i = 0; i <= kStops; ++i) {
        const double t = static_cast<double>(i) / kStops;
        const Rgb c = ColourAt(input, t, waves);
        // Each channel is clamped to 0..1 before it goes to fromRgbF.
        gradient.setColorAt(t, QColor::fromRgbF(static_cast<float>(std::clamp(c.r * light, 0.0, 1.0)),
                                                static_cast<float>(std::clamp(c.g * light, 0.0, 1.0)),
                                                static_cast<float>(std::clamp(c.b * light, 0.0, 1.0))));
    }
    return gradient;
}

}  // namespace

QPixmap RenderLightPreview(const LightPreviewInput& input, const QSize& size, qreal pixel_ratio) {
    // An empty size gives a null pixmap, and nothing is painted.
    if (size.isEmpty()) return {};
    // A ratio below 1 is raised to 1, so the pixmap never has fewer pixels than the logical size.
    const qreal ratio = std::max<qreal>(1.0, pixel_ratio);
    // The pixmap holds physical pixels. Setting the device pixel ratio next lets all painting
    // below use device-independent coordinates.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A transparent fill lets the corners outside the rounded rectangle show whatever lies
    // underneath.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath strip;
    // The 0.5 inset puts the 1-pixel pen on pixel centres, so the border is crisp and stays inside
    // the pixmap.
    strip.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), kRadius, kRadius);
    painter.fillPath(strip, Gradient(input, size));
    painter.setPen(QPen(kBorder, 1.0));
    painter.drawPath(strip);
    return pixmap;
}

}  // namespace vantrel
