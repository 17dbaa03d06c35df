#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace skin {

class PictureFolder;

// The sizes the desktop's icon theme gets, smallest first.
const std::vector<int>& AppIconSizes();

// The application icon `size` pixels square: the emblem on a dark tile.
// Small sizes drop the finer details so the mark stays sharp.
QImage RenderAppIcon(int size);

// "Vantrel.ico" (every size in one file) into the skin, and
// "hicolor/<N>x<N>/apps/io.vantrel.Vantrel.png" into `theme_folder` (an icon theme
// root) when one is given. Returns false when anything could not be written.
bool WriteAppIcons(PictureFolder& skin_folder, PictureFolder* theme_folder);

}  // namespace skin
