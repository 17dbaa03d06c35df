#pragma once

#include <QImage>
#include <vector>

namespace skin {

class PictureFolder;

// Frames of the waiting spinner: an accent arc with a fading tail running
// round a dim track, `size` pixels square, one turn over all frames.
std::vector<QImage> RenderSpinnerFrames(int size, int frame_count);

// "loading.gif" (48 x 48) and "loading@2x.gif" (96 x 96), looping forever.
// GIF has no soft transparency, so edges are laid over the panel colour the
// waiting window shows them on.
void WriteLoadingAnimation(PictureFolder& folder);

}  // namespace skin
