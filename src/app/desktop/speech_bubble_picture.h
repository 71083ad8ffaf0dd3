// The speech bubble in the pet window's picture: a white rounded box with a thin dark outline and
// a tail down to the dog's head, its text laid out with pango (word-wrapped, at most four lines)
// and the box kept on the screen; a bubble that asks for the user is marked out in the pet's own
// colour.
#pragma once

#include <cairo.h>

#include "desktop/window_picture.h"

namespace tailwick::app {

// Draws `content`'s bubble (it must have one) for the window of `setting`, in points.
void drawBubble(cairo_t* cr, const PictureSetting& setting, const PictureContent& content);

}  // namespace tailwick::app
