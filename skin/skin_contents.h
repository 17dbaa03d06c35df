#pragma once

namespace skin {

class PictureFolder;

// Draws every picture of the default skin into `skin_folder` and, when
// `icon_theme` is given, the application icon in each size of the desktop's
// icon theme into it. What failed is recorded in the folders.
void WriteSkin(PictureFolder& skin_folder, PictureFolder* icon_theme);

}  // namespace skin
