#include "silhouette.h"

#include <algorithm>
#include <cstring>

namespace tailwick::app {

bool Silhouette::covers(Point point) const {
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
    return point.x >= r.x && point.x < r.right() && point.y >= r.y && point.y < r.bottom();
  });
}

RowStretch nonBlankStretch(const std::uint8_t* row, int width) {
  const auto blankPair = [row](int x) {
    std::uint64_t words;
    std::memcpy(&words, row + static_cast<std::size_t>(x) * 4, 8);
    return words == 0;
  };
  RowStretch stretch{0, width};
  while (stretch.first + 2 <= width && blankPair(stretch.first)) stretch.first += 2;
  while (stretch.last - 2 >= stretch.first && blankPair(stretch.last - 2)) stretch.last -= 2;
  return stretch;
}

Silhouette silhouetteOf(std::span<const std::uint8_t> pixels, int stride, int deviceWidth,
                        int deviceHeight, int scale, std::uint8_t threshold) {
  Silhouette silhouette;
  if (scale < 1 || deviceWidth <= 0 || deviceHeight <= 0 || stride < deviceWidth * 4) {
    return silhouette;
  }
  const int width = deviceWidth / scale;
  const int height = deviceHeight / scale;
  if (pixels.size() < static_cast<std::size_t>(stride) * (height * scale - 1) + width * scale * 4) {
    return silhouette;
  }
  const auto alphaAt = [](const std::uint8_t* line, int x) {
    std::uint32_t word;
    std::memcpy(&word, line + static_cast<std::size_t>(x) * 4, 4);
    return word >> 24;
  };
  // Whether each point of the current row is covered: only the non-blank stretch of each device
  // row is looked at pixel by pixel. The row's marks are cleared as its runs are read.
  const int deviceRowWidth = width * scale;
  std::vector<std::uint8_t> row(width);
  std::vector<Rect> runs;
  // Rectangles of the rows above that may still grow downwards: those of the previous row.
  std::size_t openFrom = 0;
  for (int y = 0; y < height; ++y) {
    // Points [lo, hi) of this row may be covered; the row array is clean outside them.
    int lo = width, hi = 0;
    for (int dy = 0; dy < scale; ++dy) {
      const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(y * scale + dy) * stride;
      const auto [from, to] = nonBlankStretch(line, deviceRowWidth);
      if (scale == 1) {
        for (int x = from; x < to; ++x) row[x] |= alphaAt(line, x) >= threshold;
      } else {
        for (int x = from; x < to; ++x) {
          if (alphaAt(line, x) >= threshold) row[x / scale] = 1;
        }
      }
      if (from < to) {
        lo = std::min(lo, from / scale);
        hi = std::max(hi, std::min(width, (to + scale - 1) / scale));
      }
    }
    runs.clear();
    for (int x = lo; x < hi;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < hi && row[x]) row[x++] = 0;
      runs.push_back({start, y, x - start, 1});
    }
    // The same runs as the row above: the open rectangles grow by one row.
    const std::size_t openCount = silhouette.rects.size() - openFrom;
    bool same = openCount == runs.size() && !runs.empty();
    for (std::size_t i = 0; same && i < runs.size(); ++i) {
      const Rect& open = silhouette.rects[openFrom + i];
      same = open.x == runs[i].x && open.width == runs[i].width && open.bottom() == y;
    }
    if (same) {
      for (std::size_t i = 0; i < runs.size(); ++i) ++silhouette.rects[openFrom + i].height;
    } else {
      openFrom = silhouette.rects.size();
      silhouette.rects.insert(silhouette.rects.end(), runs.begin(), runs.end());
    }
  }
  return silhouette;
}

}  // namespace tailwick::app
