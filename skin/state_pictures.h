#pragma once

namespace skin {

class PictureFolder;

// Pictures for the home page's states without a usable mouse, the size of
// the model pictures so they stand in the same place: "device/no_device.png"
// (a ghost of a mouse whose cable is unplugged) and "device/no_link.png"
// (a ghost of a mouse out of reach of its receiver).
void WriteStatePictures(PictureFolder& folder);

}  // namespace skin
