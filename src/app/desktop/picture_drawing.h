// Small drawing steps the parts of the pet window's picture share: colours given as four numbers
// or a palette colour, a rounded rectangle's outline, and a line of text laid out by pango.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "desktop/cairo_handles.h"
#include "tailwick/look/palette.h"

namespace tailwick::app {

// Red, green, blue and alpha from 0 to 1.
void setColour(cairo_t* cr, const double (&rgba)[4]);
void setColour(cairo_t* cr, const PlatformColor& colour);

// Adds the outline of a rectangle with corners rounded by `radius` (at most half a side) as a
// closed path of its own.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);

// `text` laid out for `cr` in `font` (a pango font description).
GObjectPtr<PangoLayout> makeLayout(cairo_t* cr, const char* font, const std::string& text);

}  // namespace tailwick::app
