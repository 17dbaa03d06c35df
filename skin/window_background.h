#pragma once

namespace skin {

class PictureFolder;

// "main_bkg.png" (the 1300 x 788 window with its 48-pixel caption band) and
// the page-area panels "img_area_bkg.png", "img_area_caption.png" and
// "img_area_content.png". The panels have flat centres and 8-pixel rounded
// borders, so they stretch as nine-patches with a border of 8.
void WriteWindowBackground(PictureFolder& folder);

}  // namespace skin
