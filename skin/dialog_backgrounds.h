#pragma once

namespace skin {

class PictureFolder;

// "bk_prompt.png" (the 430 x 230 message box) and "img_upgrade_bkg.png"
// (the firmware update window, 460 x 220): rounded pop-up panels with
// transparent corners, a caption band and a footer for the buttons.
void WriteDialogBackgrounds(PictureFolder& folder);

}  // namespace skin
