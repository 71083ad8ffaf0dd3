#include "silhouette.h"

#include <algorithm>
#include <cstring>

namespace tailwick::app {

bool Silhouette::covers(Point point) const {
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
    return point.x >= r.x && point.x < r.right() && point.y >= r.y && point.y < r.bottom();
  });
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
  // Whether each point of the current row is covered: a tight pass over every device row of it,
  // the part of a frame's cost that grows with the window.
  std::vector<std::uint8_t> row(width);
  std::vector<Rect> runs;
  // Rectangles of the rows above that may still grow downwards: those of the previous row.
  std::size_t openFrom = 0;
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int dy = 0; dy < scale; ++dy) {
      const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(y * scale + dy) * stride;
      if (scale == 1) {
        for (int x = 0; x < width; ++x) {
          std::uint32_t word;
          std::memcpy(&word, line + x * 4, 4);
          row[x] |= (word >> 24) >= threshold;
        }
        continue;
      }
      for (int x = 0; x < width; ++x) {
        for (int dx = 0; dx < scale; ++dx) {
          std::uint32_t word;
          std::memcpy(&word, line + (x * scale + dx) * 4, 4);
          row[x] |= (word >> 24) >= threshold;
        }
      }
    }
    runs.clear();
    for (int x = 0; x < width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && row[x]) ++x;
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
