#include "speech_bubble_picture.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "desktop/picture_drawing.h"

namespace tailwick::app {
namespace {

// The speech bubble: a white rounded box with a thin dark outline and a tail down to the dog's
// head; dark bold text, at most four lines.
namespace bubble {
constexpr const char* kFont = "Helvetica Neue,Helvetica,Nimbus Sans,Sans Bold 13px";
constexpr double kPaddingX = 10;
constexpr double kPaddingY = 7;
constexpr double kRadius = 9;
constexpr double kOutline = 1.5;
constexpr int kTailHeight = 10;
constexpr double kTailHalfWidth = 7;
constexpr int kMaxLines = 4;
constexpr double kFill[] = {1, 1, 1, 0.97};
constexpr double kInk[] = {0.13, 0.13, 0.15, 1};
}  // namespace bubble

// A bubble that asks for the user (an agent's question) stands out in the pet's own colour.
namespace asking {
// Its outline, thicker than a plain bubble's, in the accent colour.
constexpr double kOutline = 2;
// Goes before the text; its "!" is drawn in the accent colour.
constexpr std::string_view kMark = "! ";
// The accent when the picture is given none: the collar's usual red.
constexpr PlatformColor kAccent{217 / 255.0, 72 / 255.0, 59 / 255.0, 1};
// The palest accent drawn as it is (relative luminance), for a contrast of 3:1 with the white
// bubble; a paler one is darkened by kDarkening, step by step, until it is no paler.
constexpr double kMaxLuminance = 0.3;
constexpr double kDarkening = 0.9;
}  // namespace asking

// How light a colour looks, as sRGB defines it: 0 for black, 1 for white.
double relativeLuminance(const PlatformColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// The colour an asking bubble is drawn in: `accent`, opaque, and dark enough to show on white.
PlatformColor askingAccent(const std::optional<PlatformColor>& accent) {
  PlatformColor colour = accent.value_or(asking::kAccent);
  colour = {std::clamp(colour.red, 0.0, 1.0), std::clamp(colour.green, 0.0, 1.0),
            std::clamp(colour.blue, 0.0, 1.0), 1};
  while (relativeLuminance(colour) > asking::kMaxLuminance) {
    colour.red *= asking::kDarkening;
    colour.green *= asking::kDarkening;
    colour.blue *= asking::kDarkening;
  }
  return colour;
}

guint16 pangoChannel(double channel) { return static_cast<guint16>(std::lround(channel * 65535)); }

}  // namespace

void drawBubble(cairo_t* cr, const PictureSetting& setting, const PictureContent& content) {
  const BubbleText& text = *content.bubble;
  const bool asks = content.bubbleAsks;
  const PlatformColor accent = askingAccent(content.accent);
  const double outline = asks ? asking::kOutline : bubble::kOutline;
  const std::string shown = (asks ? std::string(asking::kMark) : std::string()) + text.visible;
  const std::string whole = shown + text.hidden;
  GObjectPtr<PangoLayout> layout = makeLayout(cr, bubble::kFont, whole);
  const double maxTextWidth = setting.layout.maxBubbleWidth() - 2 * bubble::kPaddingX;
  pango_layout_set_width(layout.get(), static_cast<int>(maxTextWidth * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_height(layout.get(), -bubble::kMaxLines);
  pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
  if (asks || !text.hidden.empty()) {
    PangoAttrList* attributes = pango_attr_list_new();
    if (asks) {
      PangoAttribute* mark = pango_attr_foreground_new(
          pangoChannel(accent.red), pangoChannel(accent.green), pangoChannel(accent.blue));
      mark->start_index = 0;
      mark->end_index = 1;  // the "!"
      pango_attr_list_insert(attributes, mark);
    }
    if (!text.hidden.empty()) {
      // The dots still to come keep their room but do not show.
      PangoAttribute* invisible = pango_attr_foreground_alpha_new(1);
      invisible->start_index = static_cast<guint>(shown.size());
      invisible->end_index = static_cast<guint>(whole.size());
      pango_attr_list_insert(attributes, invisible);
    }
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
  }
  PangoRectangle ink{}, logical{};
  pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
  const int textWidth = std::min(static_cast<int>(maxTextWidth), logical.width);
  const int width = static_cast<int>(std::ceil(textWidth + 2 * bubble::kPaddingX));
  const int bodyHeight = static_cast<int>(std::ceil(logical.height + 2 * bubble::kPaddingY));
  const BubblePlacement place = placeBubble(
      width, bodyHeight, bubble::kTailHeight,
      static_cast<int>(bubble::kRadius + bubble::kTailHalfWidth), setting.layout,
      setting.windowOrigin, static_cast<int>(std::lround(content.springX)), setting.workArea);

  CairoSaved saved(cr);
  const double half = outline / 2;
  const Rect& body = place.body;
  // Body and tail as one outline, so the tail joins without a seam.
  roundedRectangle(cr, body.x + half, body.y + half, body.width - outline, body.height - outline,
                   bubble::kRadius);
  cairo_move_to(cr, place.tailX - bubble::kTailHalfWidth, body.bottom() - outline);
  cairo_line_to(cr, place.tailX, std::max<double>(place.tailTipY, body.bottom()));
  cairo_line_to(cr, place.tailX + bubble::kTailHalfWidth, body.bottom() - outline);
  cairo_close_path(cr);
  setColour(cr, bubble::kFill);
  cairo_fill_preserve(cr);
  if (asks) {
    setColour(cr, accent);
  } else {
    setColour(cr, bubble::kInk);
  }
  cairo_set_line_width(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Covers the outline where the tail meets the body.
  cairo_rectangle(cr, place.tailX - bubble::kTailHalfWidth + outline, body.bottom() - 2 * outline,
                  2 * (bubble::kTailHalfWidth - outline), 2 * outline);
  setColour(cr, bubble::kFill);
  cairo_fill(cr);

  setColour(cr, bubble::kInk);
  pango_layout_set_width(layout.get(), textWidth * PANGO_SCALE);
  cairo_move_to(cr, body.x + bubble::kPaddingX, body.y + bubble::kPaddingY - logical.y);
  pango_cairo_show_layout(cr, layout.get());
}

}  // namespace tailwick::app
