#include "window_picture.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "desktop/picture_drawing.h"
#include "desktop/reminders_badge.h"
#include "desktop/silhouette.h"
#include "desktop/speech_bubble_picture.h"

namespace tailwick::app {
namespace {

// The nameplate: the name in white on a dark translucent pill under the dog.
namespace nameplate {
constexpr const char* kFont = "Helvetica Neue,Helvetica,Nimbus Sans,Sans Bold 11px";
constexpr double kPaddingX = 7;
constexpr double kPaddingY = 2;
constexpr double kGapBelowDog = 2;
constexpr double kPill[] = {0.1, 0.1, 0.12, 0.62};
constexpr double kText[] = {1, 1, 1, 1};
}  // namespace nameplate

// Copies the renderer's premultiplied RGBA bytes into the picture's native words at device
// position (left, top), leaving out what falls outside; the picture is blank there before.
// Returns the rectangle holding what was not blank.
Rect copyDog(cairo_surface_t* picture, const RenderedDog& dog, int side, int left, int top) {
  cairo_surface_flush(picture);
  std::uint8_t* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  if (dog.rgba.size() < static_cast<std::size_t>(side) * side * 4) return {};
  const int fromX = std::max(0, -left), toX = std::min(side, width - left);
  const int fromY = std::max(0, -top), toY = std::min(side, height - top);
  int inkLeft = side, inkRight = 0, inkTop = side, inkBottom = 0;
  for (int y = fromY; y < toY; ++y) {
    std::uint8_t* row = data + static_cast<std::size_t>(top + y) * stride;
    const std::uint8_t* source = dog.rgba.data() + static_cast<std::size_t>(y) * side * 4;
    // A blank pixel is all zero bytes in either order: only the rest is copied.
    const RowStretch stretch = nonBlankStretch(source, side);
    const int from = std::max(fromX, stretch.first), to = std::min(toX, stretch.last);
    if (from >= to) continue;
    inkLeft = std::min(inkLeft, from);
    inkRight = std::max(inkRight, to);
    inkTop = std::min(inkTop, y);
    inkBottom = y + 1;
    for (int x = from; x < to; ++x) {
      std::uint32_t rgba;
      std::memcpy(&rgba, source + static_cast<std::size_t>(x) * 4, 4);
      std::uint32_t word;
      if constexpr (std::endian::native == std::endian::little) {
        // Bytes red, green, blue, alpha read as a word: red and blue swap places.
        word = (rgba & 0xFF00FF00u) | (rgba & 0xFFu) << 16 | (rgba >> 16 & 0xFFu);
      } else {
        const std::uint8_t* p = source + static_cast<std::size_t>(x) * 4;
        word = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 |
               std::uint32_t{p[2]};
      }
      std::memcpy(row + static_cast<std::size_t>(left + x) * 4, &word, 4);
    }
  }
  cairo_surface_mark_dirty(picture);
  if (inkLeft >= inkRight) return {};
  return {left + inkLeft, top + inkTop, inkRight - inkLeft, inkBottom - inkTop};
}

// The nameplate drawn once for its name, width and scale, and kept: laying out its text is most
// of its cost, and it is the same frame after frame.
struct Nameplate {
  std::string name;
  int maxWidth = 0;
  int scale = 0;
  CairoSurface surface;
  double width = 0;
  double height = 0;
};

Nameplate makeNameplate(const std::string& name, int maxWidth, int scale) {
  Nameplate plate{name, maxWidth, scale, nullptr, 0, 0};
  // Measured on a scratch surface first, then drawn on one of its own size.
  CairoSurface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  cairo_surface_set_device_scale(scratch.get(), scale, scale);
  CairoContext measuring(cairo_create(scratch.get()));
  GObjectPtr<PangoLayout> layout = makeLayout(measuring.get(), nameplate::kFont, name);
  pango_layout_set_width(layout.get(), maxWidth * PANGO_SCALE);
  pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  PangoRectangle ink{}, logical{};
  pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
  plate.width = std::min<double>(logical.width + 2 * nameplate::kPaddingX, maxWidth);
  plate.height = logical.height + 2 * nameplate::kPaddingY;

  plate.surface.reset(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(plate.width * scale)),
      static_cast<int>(std::ceil(plate.height * scale))));
  if (cairo_surface_status(plate.surface.get()) != CAIRO_STATUS_SUCCESS) {
    plate.surface.reset();
    return plate;
  }
  cairo_surface_set_device_scale(plate.surface.get(), scale, scale);
  CairoContext cr(cairo_create(plate.surface.get()));
  pango_cairo_update_layout(cr.get(), layout.get());
  roundedRectangle(cr.get(), 0, 0, plate.width, plate.height, plate.height / 2);
  setColour(cr.get(), nameplate::kPill);
  cairo_fill(cr.get());
  setColour(cr.get(), nameplate::kText);
  cairo_move_to(cr.get(), nameplate::kPaddingX, nameplate::kPaddingY - logical.y);
  pango_cairo_show_layout(cr.get(), layout.get());
  return plate;
}

// Returns the rectangle painted, in device pixels.
Rect drawName(cairo_t* cr, const PictureSetting& setting, const std::string& name) {
  // One pet window per thread, on GTK's thread.
  thread_local std::optional<Nameplate> kept;
  const int scale = std::max(1, setting.scale);
  if (!kept || kept->name != name || kept->maxWidth != setting.layout.width ||
      kept->scale != scale) {
    kept = makeNameplate(name, setting.layout.width, scale);
  }
  if (!kept->surface) return {};
  const Rect& dog = setting.layout.dog;
  // On whole points, so the text stays as sharp as it was drawn.
  const double x = std::round(dog.x + (dog.width - kept->width) / 2);
  const double y = dog.bottom() + nameplate::kGapBelowDog;
  CairoSaved saved(cr);
  cairo_set_source_surface(cr, kept->surface.get(), x, y);
  cairo_paint(cr);
  // A pixel more on every side, should cairo's sampling spill over.
  return {static_cast<int>(std::floor(x * scale)) - 1, static_cast<int>(std::floor(y * scale)) - 1,
          cairo_image_surface_get_width(kept->surface.get()) + 2,
          cairo_image_surface_get_height(kept->surface.get()) + 2};
}

// Where a picture was drawn on, as noted on it.
const cairo_user_data_key_t kDrawnKey{};

// The smallest rectangle holding both; an empty one holds nothing.
Rect unite(const Rect& a, const Rect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// `area` grown to whole points of `scale` device pixels and cut to the picture.
Rect wholePoints(const Rect& area, int scale, int width, int height) {
  if (area.width <= 0 || area.height <= 0) return {};
  const int left = std::max(0, area.x / scale * scale);
  const int top = std::max(0, area.y / scale * scale);
  const int right = std::min(width, (area.right() + scale - 1) / scale * scale);
  const int bottom = std::min(height, (area.bottom() + scale - 1) / scale * scale);
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

// Blanks `area` of the picture.
void clearArea(cairo_surface_t* picture, const Rect& area) {
  cairo_surface_flush(picture);
  std::uint8_t* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const int width = cairo_image_surface_get_width(picture);
  if (area.x == 0 && area.width == width) {
    std::memset(data + static_cast<std::size_t>(area.y) * stride, 0,
                static_cast<std::size_t>(stride) * area.height);
  } else {
    for (int y = area.y; y < area.bottom(); ++y) {
      std::memset(
          data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(area.x) * 4, 0,
          static_cast<std::size_t>(area.width) * 4);
    }
  }
  cairo_surface_mark_dirty(picture);
}

// Blanks what `drawn` holds outside `kept` (both in device pixels); returns what is left drawn.
Rect clipTo(cairo_surface_t* picture, const Rect& drawn, const Rect& kept) {
  const Rect left = intersection(kept, drawn);
  if (left.width <= 0) {
    if (drawn.width > 0 && drawn.height > 0) clearArea(picture, drawn);
    return {};
  }
  const Rect strips[] = {
      {drawn.x, drawn.y, drawn.width, left.y - drawn.y},
      {drawn.x, left.bottom(), drawn.width, drawn.bottom() - left.bottom()},
      {drawn.x, left.y, left.x - drawn.x, left.height},
      {left.right(), left.y, drawn.right() - left.right(), left.height},
  };
  for (const Rect& strip : strips) {
    if (strip.width > 0 && strip.height > 0) clearArea(picture, strip);
  }
  return left;
}

}  // namespace

Rect drawnArea(cairo_surface_t* picture) {
  if (const auto* drawn =
          static_cast<const Rect*>(cairo_surface_get_user_data(picture, &kDrawnKey))) {
    return *drawn;
  }
  return {0, 0, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture)};
}

CairoSurface dogPicture(const RenderedDog& dog, int side) {
  CairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  copyDog(picture.get(), dog, side, 0, 0);
  return picture;
}

CairoSurface composePicture(const PictureSetting& setting, const PictureContent& content,
                            CairoSurface spare) {
  const int scale = std::max(1, setting.scale);
  const int width = setting.layout.width * scale;
  const int height = setting.layout.height * scale;
  CairoSurface picture;
  if (spare && cairo_image_surface_get_width(spare.get()) == width &&
      cairo_image_surface_get_height(spare.get()) == height) {
    picture = std::move(spare);
    // Blank but for what was drawn on it last time.
    const Rect drawn = drawnArea(picture.get());
    if (drawn.width > 0 && drawn.height > 0) clearArea(picture.get(), drawn);
  } else {
    picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  }
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_set_device_scale(picture.get(), scale, scale);

  Rect drawn;
  if (content.dog) {
    const Rect& dog = setting.layout.dog;
    drawn = copyDog(picture.get(), *content.dog, content.dogPixels,
                    dog.x * scale + static_cast<int>(std::lround(content.springX * scale)),
                    dog.y * scale + static_cast<int>(std::lround(content.springY * scale)));
  }
  CairoContext cr(cairo_create(picture.get()));
  if (content.name) drawn = unite(drawn, drawName(cr.get(), setting, *content.name));
  if (content.dueReminders > 0) {
    drawn = unite(drawn, drawRemindersBadge(cr.get(), setting.layout, content.badgeSide,
                                            content.dueReminders, scale));
  }
  if (content.bubble) {
    drawBubble(cr.get(), setting, content);
    // The bubble, its tail and its text reach wide: the whole picture is taken as drawn on.
    drawn = {0, 0, width, height};
  }
  cr.reset();
  cairo_surface_flush(picture.get());
  drawn = wholePoints(drawn, scale, width, height);
  if (setting.clip) {
    const Rect& clip = *setting.clip;
    drawn = clipTo(picture.get(), drawn,
                   {clip.x * scale, clip.y * scale, clip.width * scale, clip.height * scale});
  }
  cairo_surface_set_user_data(picture.get(), &kDrawnKey, new Rect(drawn),
                              [](void* area) { delete static_cast<Rect*>(area); });
  return picture;
}

}  // namespace tailwick::app
