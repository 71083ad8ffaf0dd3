// The window's shapes from a frame's picture: the bounding silhouette (what is drawn at all
// without a compositor, the outline with one), the input silhouette (where clicks are taken) when
// it is due, and, without a compositor, the picture made fit to be shown through its bounding
// shape. All of them come from one walk over the picture's rows, looking pixel by pixel only at
// the non-blank stretch of each.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>

#include "desktop/silhouette.h"

namespace tailwick::app {

struct ShapeRequest {
  // The alpha from which a device pixel counts for the bounding silhouette.
  std::uint8_t boundingAlpha = 1;
  // The same for the input silhouette; none when it is not wanted.
  std::optional<std::uint8_t> inputAlpha;
  // Flatten the picture for its bounding silhouette, as flattenForShape does.
  bool flatten = false;
  // The device pixels outside which the picture is known to be blank (as drawnArea tells); the
  // rest is not looked at. The whole picture when none.
  std::optional<Rect> drawn;
};

struct PictureShapes {
  Silhouette bounding;
  std::optional<Silhouette> input;  // when asked for
};

// The shapes of `picture` (cairo's ARGB32, drawn at `scale` device pixels per logical pixel, at
// least 1): equal to silhouetteOf the picture at each threshold, and with `flatten` the picture
// is left as flattenForShape leaves it for the bounding silhouette.
PictureShapes shapePicture(cairo_surface_t* picture, int scale, const ShapeRequest& request);

// For a window without a compositor, which shows every pixel it has as opaque and only those
// inside its bounding shape, `silhouette` (drawn at `scale`): the pixels of each covered point
// take their own colour at full opacity, or, when nearly transparent, the colour of the point's
// most opaque pixel; every other pixel becomes transparent black.
void flattenForShape(cairo_surface_t* picture, const Silhouette& silhouette, int scale);

}  // namespace tailwick::app
