// Which parts of the window the dog and its bubble cover: the rectangles of the window's shapes
// (what is drawn at all without a compositor, and where clicks are taken).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "desktop/desktop_geometry.h"

namespace tailwick::app {

struct Silhouette {
  // Logical pixels, runs of covered pixels in each row; rows with equal runs are merged into one
  // taller rectangle. Sorted top to bottom, then left to right.
  std::vector<Rect> rects;

  bool covers(Point point) const;
  bool operator==(const Silhouette&) const = default;
};

// The pixels [first, last) of a row of `width` ARGB32 words outside which the row is blank
// (all-zero words, as transparent pixels are). The blank ends are passed over two pixels at a time:
// most of a window is blank. A lone blank pixel may stay at either end; a blank row gives first ==
// last.
struct RowStretch {
  int first = 0;
  int last = 0;
};
RowStretch nonBlankStretch(const std::uint8_t* row, int width);

// The silhouette of a picture of `deviceWidth` x `deviceHeight` pixels in cairo's ARGB32 form
// (one native-endian 32-bit word per pixel, alpha in the top byte; rows `stride` bytes apart)
// drawn at `scale` device pixels per logical pixel: a logical pixel is covered when any of its
// device pixels has alpha at or above `threshold`. Device pixels past a whole logical pixel are
// left out.
Silhouette silhouetteOf(std::span<const std::uint8_t> pixels, int stride, int deviceWidth,
                        int deviceHeight, int scale, std::uint8_t threshold);

}  // namespace tailwick::app
