#pragma once

namespace skin {

class PictureFolder;

// The caption band's buttons, each a strip of four 40 x 32 frames side by
// side: normal, hover, pressed, disabled. "sysbtn_close.png",
// "sysbtn_maximize.png", "sysbtn_restore.png", "sysbtn_min.png",
// "sysbtn_setting.png".
void WriteWindowButtons(PictureFolder& folder);

}  // namespace skin
