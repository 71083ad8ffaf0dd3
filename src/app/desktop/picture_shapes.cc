#include "picture_shapes.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace tailwick::app {
namespace {

// Nearly transparent pixels of a covered point take the point's strongest colour.
constexpr std::uint32_t kOwnColourAlpha = 128;

// A picture's pixels as native words, read and written in place.
class Words {
 public:
  explicit Words(cairo_surface_t* picture)
      : data_(cairo_image_surface_get_data(picture)),
        stride_(cairo_image_surface_get_stride(picture)),
        width_(cairo_image_surface_get_width(picture)),
        height_(cairo_image_surface_get_height(picture)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t* row(int y) const { return data_ + static_cast<std::size_t>(y) * stride_; }
  std::uint32_t at(int x, int y) const {
    std::uint32_t word;
    std::memcpy(&word, row(y) + static_cast<std::size_t>(x) * 4, 4);
    return word;
  }
  void set(int x, int y, std::uint32_t word) const {
    std::memcpy(row(y) + static_cast<std::size_t>(x) * 4, &word, 4);
  }
  // Blanks the pixels of row y in [from, to) that are not blank already.
  void clear(int y, int from, int to) const {
    for (int x = from; x < to; ++x) {
      if (at(x, y) != 0) set(x, y, 0);
    }
  }

 private:
  std::uint8_t* data_;
  int stride_;
  int width_;
  int height_;
};

// A premultiplied word at full opacity: its colour un-premultiplied, rounded.
std::uint32_t opaque(std::uint32_t word) {
  const std::uint32_t alpha = word >> 24;
  if (alpha == 0xFF) return word;  // most of the dog: nothing to undo
  if (alpha == 0) return 0;
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t channel = (word >> shift) & 0xFF;
    out |= std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha) << shift;
  }
  return out;
}

// Flattens the row of points py, covered by `runs` (left to right), in place. `stretches` holds,
// for each of its device rows, a stretch outside which the row was blank before flattening; none
// when they are to be found here.
void flattenRow(const Words& picture, int scale, int py, std::span<const Rect> runs,
                std::span<const RowStretch> stretches) {
  // A copy of its own, which the words written cannot be taken to change.
  const Words words = picture;
  const int width = words.width();
  const int top = py * scale, bottom = std::min(top + scale, words.height());
  for (const Rect& run : runs) {
    if (scale == 1) {
      // A point is its one pixel, its own strongest: each pixel becomes its opaque colour (and
      // a fully opaque one stays as it is).
      for (int x = std::max(run.x, 0); x < std::min(run.right(), width); ++x) {
        const std::uint32_t word = words.at(x, top);
        if ((word >> 24) != 0xFF) words.set(x, top, opaque(word));
      }
      continue;
    }
    for (int px = std::max(run.x, 0); px < run.right() && (px + 1) * scale <= width; ++px) {
      const int left = px * scale, right = left + scale;
      std::uint32_t strongest = 0;
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          if ((words.at(x, y) >> 24) > (strongest >> 24)) strongest = words.at(x, y);
        }
      }
      const std::uint32_t fallback = opaque(strongest);
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          const std::uint32_t word = words.at(x, y);
          words.set(x, y, (word >> 24) >= kOwnColourAlpha ? opaque(word) : fallback);
        }
      }
    }
  }
  // Everything else becomes transparent black. Most of it is already, so only the non-blank
  // stretch of each row is looked at; the pixels between the runs are as they were.
  for (int y = top; y < bottom; ++y) {
    const auto [from, to] = stretches.empty() ? nonBlankStretch(words.row(y), width)
                                              : stretches[static_cast<std::size_t>(y - top)];
    int gapFrom = 0;
    for (const Rect& run : runs) {
      words.clear(y, std::max(from, gapFrom), std::min(to, run.x * scale));
      gapFrom = run.right() * scale;
    }
    words.clear(y, std::max(from, gapFrom), to);
  }
}

}  // namespace

PictureShapes shapePicture(cairo_surface_t* picture, int scale, const ShapeRequest& request) {
  scale = std::max(1, scale);
  cairo_surface_flush(picture);
  const Words words(picture);
  const int points = words.width() / scale;
  const int pointRows = words.height() / scale;
  // The part of the picture looked at, the rest being blank.
  const Rect whole{0, 0, words.width(), words.height()};
  const Rect area = request.drawn.value_or(whole);
  const int left = std::clamp(area.x, 0, words.width());
  const int right = std::clamp(area.right(), left, words.width());
  const int top = std::clamp(area.y, 0, words.height());
  const int bottom = std::clamp(area.bottom(), top, words.height());
  // The non-blank stretch of a device row; past the last whole point too (the flattening clears
  // those pixels).
  const auto stretchOf = [&](int y) {
    if (y < top || y >= bottom || left == right) return RowStretch{0, 0};
    RowStretch stretch =
        nonBlankStretch(words.row(y) + static_cast<std::size_t>(left) * 4, right - left);
    stretch.first += left;
    stretch.last += left;
    return stretch;
  };
  SilhouetteRows bounding(points, scale, request.boundingAlpha);
  std::optional<SilhouetteRows> input;
  if (request.inputAlpha) input.emplace(points, scale, *request.inputAlpha);
  std::vector<RowStretch> stretches(static_cast<std::size_t>(scale));
  for (int py = 0; py < pointRows; ++py) {
    bool blank = true;
    for (int dy = 0; dy < scale; ++dy) {
      const int y = py * scale + dy;
      const RowStretch stretch = stretchOf(y);
      stretches[static_cast<std::size_t>(dy)] = stretch;
      if (stretch.first >= stretch.last) continue;
      blank = false;
      bounding.mark(words.row(y), stretch.first, stretch.last);
      if (input) input->mark(words.row(y), stretch.first, stretch.last);
    }
    if (input) input->endRow(py);
    const std::span<const Rect> runs = bounding.endRow(py);
    if (request.flatten && !blank) flattenRow(words, scale, py, runs, stretches);
  }
  if (request.flatten) {
    // Device rows past the last whole point are covered by nothing.
    for (int y = pointRows * scale; y < words.height(); ++y) {
      const auto [from, to] = stretchOf(y);
      words.clear(y, from, to);
    }
    cairo_surface_mark_dirty(picture);
  }
  PictureShapes shapes{bounding.take(), std::nullopt};
  if (input) shapes.input = input->take();
  return shapes;
}

void flattenForShape(cairo_surface_t* picture, const Silhouette& silhouette, int scale) {
  cairo_surface_flush(picture);
  const Words words(picture);
  // The silhouette comes in bands of equal rows, as silhouetteOf makes it: each band's runs are
  // consecutive rectangles of the same top and height, left to right, and bands go top to bottom.
  const std::vector<Rect>& rects = silhouette.rects;
  const int rows = (words.height() + scale - 1) / scale;
  std::size_t at = 0;
  for (int py = 0; py < rows;) {
    while (at < rects.size() && rects[at].bottom() <= py) ++at;  // out of order: passed over
    std::size_t end = at;
    int bandEnd = rows;
    if (at < rects.size() && rects[at].y <= py) {
      while (end < rects.size() && rects[end].y == rects[at].y &&
             rects[end].height == rects[at].height) {
        ++end;
      }
      bandEnd = std::min(rows, rects[at].bottom());
    } else if (at < rects.size()) {
      bandEnd = std::min(rows, rects[at].y);
    }
    const std::span<const Rect> runs(rects.data() + at, end - at);
    for (; py < bandEnd; ++py) flattenRow(words, scale, py, runs, {});
    at = end;
  }
  cairo_surface_mark_dirty(picture);
}

}  // namespace tailwick::app
