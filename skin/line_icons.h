#pragma once

namespace skin {

class PictureFolder;

// The 24 x 24 line icons of the tab strip (2-pixel strokes, grey on
// transparent) with an accent "_active" variant each: "icon/tab_home.png",
// "icon/tab_key.png", "icon/tab_dpi.png", "icon/tab_macro.png",
// "icon/tab_light.png", "icon/tab_set.png". Also the small status icons of
// the device list: "icon/battery.png", "icon/wired.png", "icon/receiver.png".
void WriteLineIcons(PictureFolder& folder);

}  // namespace skin
