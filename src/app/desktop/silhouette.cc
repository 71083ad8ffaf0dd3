/*
 * Turns the alpha of an ARGB32 picture into rectangles of covered points. For each row of points,
 * silhouetteOf() trims the blank ends of its device rows with nonBlankStretch(), passes the rest
 * to mark(), and then calls endRow(), which turns the marks into runs and merges them with the row
 * above. Rows must come top to bottom, and all marks of a row before its endRow(), because the
 * marks are cleared there.
 */
#include "silhouette.h"

#include <algorithm>
#include <cstring>

namespace tailwick::app {

// Right and bottom edges are exclusive: a rectangle at x 2 with width 3 covers 2, 3 and 4.
bool Silhouette::covers(Point point) const {
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
    return point.x >= r.x && point.x < r.right() && point.y >= r.y && point.y < r.bottom();
  });
}

RowStretch nonBlankStretch(const std::uint8_t* row, int width) {
  const auto blank = [row](int x, int pixels) {
    // Pairs of pixels read as one 64-bit word each, or together.
    std::uint64_t any = 0;
    for (int pair = 0; pair < pixels / 2; ++pair) {
      std::uint64_t words;
      // memcpy reads the word without requiring the row to be aligned to eight bytes.
      std::memcpy(&words, row + static_cast<std::size_t>(x + 2 * pair) * 4, 8);
      any |= words;
    }
    return any == 0;
  };
  // Eight pixels at a time over long blank ends, then two: the same ends as two at a time.
  constexpr int kStride = 8;
  RowStretch stretch{0, width};
  while (stretch.first + kStride <= width && blank(stretch.first, kStride)) {
    stretch.first += kStride;
  }
  while (stretch.first + 2 <= width && blank(stretch.first, 2)) stretch.first += 2;
  // Bounded by `first`, so the two ends cannot cross. A blank row of 10 pixels moves `first` to 8
  // and then 10, and `last` stays at 10.
  while (stretch.last - kStride >= stretch.first && blank(stretch.last - kStride, kStride)) {
    stretch.last -= kStride;
  }
  while (stretch.last - 2 >= stretch.first && blank(stretch.last - 2, 2)) stretch.last -= 2;
  return stretch;
}

SilhouetteRows::SilhouetteRows(int width, int scale, std::uint8_t threshold)
    : width_(std::max(0, width)),
      scale_(std::max(1, scale)),
      threshold_(threshold),
      row_(static_cast<std::size_t>(width_)),
      lo_(width_) {}

void SilhouetteRows::mark(const std::uint8_t* line, int from, int to) {
  to = std::min(to, width_ * scale_);
  if (from >= to) return;
  const auto alphaAt = [line](int x) {
    std::uint32_t word;
    std::memcpy(&word, line + static_cast<std::size_t>(x) * 4, 4);
    return word >> 24;
  };
  // Held in locals: the marks written could otherwise be the members, read again each pixel.
  std::uint8_t* const marks = row_.data();
  const std::uint32_t threshold = threshold_;
  const int scale = scale_;
  if (scale == 1) {
    for (int x = from; x < to; ++x) marks[x] |= alphaAt(x) >= threshold;
  } else {
    for (int x = from; x < to; ++x) {
      if (alphaAt(x) >= threshold) marks[x / scale] = 1;
    }
  }
  // The start rounds down and the end rounds up to whole points: at scale 2, pixels [3, 7) widen
  // the range to points [1, 4).
  lo_ = std::min(lo_, from / scale_);
  hi_ = std::max(hi_, std::min(width_, (to + scale_ - 1) / scale_));
}

std::span<const Rect> SilhouetteRows::endRow(int y) {
  runs_.clear();
  for (int x = lo_; x < hi_;) {
    if (!row_[x]) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < hi_ && row_[x]) row_[x++] = 0;
    runs_.push_back({start, y, x - start, 1});
  }
  lo_ = width_;
  hi_ = 0;
  // The same runs as the row above: the open rectangles grow by one row.
  std::vector<Rect>& rects = silhouette_.rects;
  const std::size_t openCount = rects.size() - openFrom_;
  // Rows merge only if they have the same number of runs, each with equal x and width, and the
  // open rectangles end exactly at `y`. A run {2, 4, 3, 1} met again at y 5 grows to height 2; a
  // skipped row would prevent that.
  bool same = openCount == runs_.size() && !runs_.empty();
  for (std::size_t i = 0; same && i < runs_.size(); ++i) {
    const Rect& open = rects[openFrom_ + i];
    same = open.x == runs_[i].x && open.width == runs_[i].width && open.bottom() == y;
  }
  if (same) {
    for (std::size_t i = 0; i < runs_.size(); ++i) ++rects[openFrom_ + i].height;
  } else {
    // An empty row also comes here and leaves no rectangle open, so runs below a gap start new
    // ones.
    openFrom_ = rects.size();
    rects.insert(rects.end(), runs_.begin(), runs_.end());
  }
  return runs_;
}

Silhouette silhouetteOf(std::span<const std::uint8_t> pixels, int stride, int deviceWidth,
                        int deviceHeight, int scale, std::uint8_t threshold) {
  if (scale < 1 || deviceWidth <= 0 || deviceHeight <= 0 || stride < deviceWidth * 4) return {};
  const int width = deviceWidth / scale;
  const int height = deviceHeight / scale;
  // The last row needs only its pixels, not a full stride: 3 x 3 pixels at scale 1 with a stride
  // of 16 need 16 * 2 + 12 = 44 bytes.
  if (pixels.size() < static_cast<std::size_t>(stride) * (height * scale - 1) + width * scale * 4) {
    return {};
  }
  // Only the non-blank stretch of each device row is looked at pixel by pixel.
  const int deviceRowWidth = width * scale;
  SilhouetteRows rows(width, scale, threshold);
  for (int y = 0; y < height; ++y) {
    for (int dy = 0; dy < scale; ++dy) {
      const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(y * scale + dy) * stride;
      const auto [from, to] = nonBlankStretch(line, deviceRowWidth);
      rows.mark(line, from, to);
    }
    rows.endRow(y);
  }
  return rows.take();
}

}  // namespace tailwick::app
