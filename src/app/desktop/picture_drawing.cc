/*
 * Prepares colours, outlines and text layouts on a cairo context but paints nothing, leaving the
 * fill, stroke or text drawing to the caller.
 */
#include "picture_drawing.h"

#include <algorithm>
#include <cmath>

namespace tailwick::app {

void setColour(cairo_t* cr, const double (&rgba)[4]) {
  cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
}

void setColour(cairo_t* cr, const PlatformColor& colour) {
  cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
  // A 40 by 10 box with radius 8 gets 5, so its short sides become half circles.
  const double r = std::min({radius, width / 2, height / 2});
  // Keeps the first arc from being joined by a line to a point left in the path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + width - r, y + height - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + height - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

GObjectPtr<PangoLayout> makeLayout(cairo_t* cr, const char* font, const std::string& text) {
  GObjectPtr<PangoLayout> layout(pango_cairo_create_layout(cr));
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout.get(), description);
  // The layout holds its own copy by now.
  pango_font_description_free(description);
  // Pango takes the length in bytes, not characters.
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  return layout;
}

}  // namespace tailwick::app
