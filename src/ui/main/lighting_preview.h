#pragma once

// A picture of what a lighting effect looks like on the mouse, drawn as a
// strip: the effect's colours laid out along it, dimmed by the brightness,
// with as many waves as the speed suggests.

#include <QPixmap>
#include <QSize>
#include <array>

namespace vantrel {

struct LightPreviewInput {
    int mode = 0;
    int brightness = 0;             // 0 to 15
    int speed = 0;                  // 0 to 15
    std::array<int, 7> colours{};   // 0x00BBGGRR, as the record holds them
};

// The strip at `size` (device-independent pixels) for a screen of
// `pixel_ratio`; an empty pixmap for an empty size.
QPixmap RenderLightPreview(const LightPreviewInput& input, const QSize& size, qreal pixel_ratio);

}  // namespace vantrel
