// The picture of one frame in the desktop pet's window: the dog drawn by the vector renderer at
// device pixels, its speech bubble above it (laid out with pango, word-wrapped, kept on the
// screen; marked out when it asks for the user) and its nameplate below it, on a transparent
// ground.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "desktop/cairo_handles.h"
#include "desktop/desktop_geometry.h"
#include "desktop/reminders_badge.h"
#include "tailwick/look/palette.h"
#include "tailwick/pet/bubble_ellipsis.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {

struct PictureContent {
  // The rendered dog, `dogPixels` device pixels on a side, and how far the body's spring moves it
  // from its place (in points).
  const RenderedDog* dog = nullptr;
  int dogPixels = 0;
  double springX = 0;
  double springY = 0;
  std::optional<BubbleText> bubble;
  // The bubble asks for the user (an agent's question): its outline is drawn thicker in `accent`
  // and its text begins with a "!" of the same colour.
  bool bubbleAsks = false;
  // The pet's own colour (its collar's); the collar's usual red when none is given. A colour too
  // pale to stand out from the white bubble is darkened, its hue kept.
  std::optional<PlatformColor> accent;
  std::optional<std::string> name;
  // Reminders due, shown in a badge at a top corner of the dog's square while there are any.
  std::int64_t dueReminders = 0;
  BadgeSide badgeSide = BadgeSide::right;
};

// Where the window is and the work area it shows on, so the bubble stays on the screen.
struct PictureSetting {
  WindowLayout layout;
  int scale = 1;  // device pixels per point
  Point windowOrigin;
  std::optional<Rect> workArea;
  // Nothing shows outside this rectangle of the window (in points), when given: the part of a
  // peeking dog behind its edge.
  std::optional<Rect> clip;
  bool operator==(const PictureSetting&) const = default;
};

// A premultiplied ARGB32 surface of the window's size in device pixels (its device scale set to
// `scale`); a null surface when cairo could not make one. `spare`, an earlier picture no longer
// shown, is cleared and drawn on again when it has the size: a new surface every frame would
// cost fresh memory, faulted in page by page. Only its drawnArea is cleared: pixels changed
// elsewhere on it since it was composed would stay.
CairoSurface composePicture(const PictureSetting& setting, const PictureContent& content,
                            CairoSurface spare = nullptr);

// The dog alone on a transparent square of `side` device pixels, the side it was rendered at; a
// null surface when cairo could not make one.
CairoSurface dogPicture(const RenderedDog& dog, int side);

// The rectangle of device pixels, in whole points, outside which a picture composePicture made is
// blank (empty when nothing was drawn); the whole picture for a surface it did not make.
Rect drawnArea(cairo_surface_t* picture);

}  // namespace tailwick::app
