// Which parts of the window the dog and its bubble cover: the rectangles of the window's shapes
// (what is drawn at all without a compositor, and where clicks are taken).
#pragma once

#include <cstdint>
#include <span>
#include <utility>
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
// (all-zero words, as transparent pixels are). The blank ends are passed over two pixels at a time
// (eight while they last): most of a window is blank. A lone blank pixel may stay at either end; a
// blank row gives first == last.
struct RowStretch {
  int first = 0;
  int last = 0;
};
RowStretch nonBlankStretch(const std::uint8_t* row, int width);

// A silhouette built one row of points at a time, top to bottom, from the device rows of each: a
// point is covered when any of its device pixels has alpha at or above the threshold. For walks
// that make several silhouettes of a picture, or act on each row's runs, in one pass.
class SilhouetteRows {
 public:
  // Rows of `width` points, `scale` device pixels on a side each.
  SilhouetteRows(int width, int scale, std::uint8_t threshold);

  // Marks what the device row `line` (ARGB32 words) covers of the current row of points; only
  // its words [from, to) are looked at, the rest being blank. Words past the last whole point are
  // left out.
  void mark(const std::uint8_t* line, int from, int to);
  // Ends the current row of points as row `y`: its runs of covered points, left to right, valid
  // until the next call.
  std::span<const Rect> endRow(int y);
  const Silhouette& silhouette() const { return silhouette_; }
  Silhouette take() { return std::move(silhouette_); }

 private:
  int width_;
  int scale_;
  std::uint8_t threshold_;
  Silhouette silhouette_;
  // Whether each point of the current row is covered; clean outside [lo_, hi_), and cleared as
  // the row's runs are read.
  std::vector<std::uint8_t> row_;
  int lo_;
  int hi_ = 0;
  std::vector<Rect> runs_;
  // Rectangles of the rows above that may still grow downwards: those of the previous row.
  std::size_t openFrom_ = 0;
};

// The silhouette of a picture of `deviceWidth` x `deviceHeight` pixels in cairo's ARGB32 form
// (one native-endian 32-bit word per pixel, alpha in the top byte; rows `stride` bytes apart)
// drawn at `scale` device pixels per logical pixel: a logical pixel is covered when any of its
// device pixels has alpha at or above `threshold`. Device pixels past a whole logical pixel are
// left out.
Silhouette silhouetteOf(std::span<const std::uint8_t> pixels, int stride, int deviceWidth,
                        int deviceHeight, int scale, std::uint8_t threshold);

}  // namespace tailwick::app
