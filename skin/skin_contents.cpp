/*
 * Runs each picture group's writer in turn against the same skin folder, so all their writes and
 * failures collect in that one PictureFolder's lists. Only the app icon writer also gets the theme
 * folder, which may be null.
 */
#include "skin/skin_contents.h"

#include "skin/app_icon.h"
#include "skin/brand_mark.h"
#include "skin/dialog_backgrounds.h"
#include "skin/line_icons.h"
#include "skin/loading_animation.h"
#include "skin/mouse_art.h"
#include "skin/state_pictures.h"
#include "skin/window_background.h"
#include "skin/window_buttons.h"

namespace skin {

void WriteSkin(PictureFolder& skin_folder, PictureFolder* icon_theme) {
    WriteWindowBackground(skin_folder);
    WriteDialogBackgrounds(skin_folder);
    WriteLogo(skin_folder);
    WriteWindowButtons(skin_folder);
    WriteLineIcons(skin_folder);
    WriteLoadingAnimation(skin_folder);
    WriteMousePictures(skin_folder);
    WriteStatePictures(skin_folder);
    WriteAppIcons(skin_folder, icon_theme);
}

}  // namespace skin
