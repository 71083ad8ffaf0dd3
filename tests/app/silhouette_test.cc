#include "desktop/silhouette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tailwick::app {
namespace {

// A picture in cairo's native words, from rows of alpha digits ('0' none ... '9' full).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;

  explicit Picture(const std::vector<std::string>& rows)
      : width(static_cast<int>(rows.front().size())), height(static_cast<int>(rows.size())) {
    bytes.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t alpha = (rows[y][x] - '0') * 255 / 9;
        const std::uint32_t word = alpha << 24 | alpha << 16;  // a red of that strength
        std::memcpy(bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4, &word, 4);
      }
    }
  }
  Silhouette at(int scale, std::uint8_t threshold) const {
    return silhouetteOf(bytes, width * 4, width, height, scale, threshold);
  }
};

TEST(Silhouette, RunsOfCoveredPixelsWithEqualRowsMerged) {
  const Picture picture({
      "0990",
      "0990",
      "9009",
      "0000",
      "0300",
  });
  const Silhouette shape = picture.at(1, 128);
  const std::vector<Rect> expected = {{1, 0, 2, 2}, {0, 2, 1, 1}, {3, 2, 1, 1}};
  EXPECT_EQ(shape.rects, expected);
  EXPECT_TRUE(shape.covers({2, 1}));
  EXPECT_FALSE(shape.covers({0, 0}));
  EXPECT_FALSE(shape.covers({1, 4}));  // below the threshold
  EXPECT_TRUE(picture.at(1, 1).covers({1, 4}));
}

TEST(Silhouette, APointIsCoveredWhenAnyOfItsDevicePixelsIs) {
  const Picture picture({
      "000000", "000090", "900000", "000000",
      "000000",  // past the last whole point at scale 2: left out
  });
  const Silhouette shape = picture.at(2, 128);
  const std::vector<Rect> expected = {{2, 0, 1, 1}, {0, 1, 1, 1}};
  EXPECT_EQ(shape.rects, expected);
}

TEST(Silhouette, FindsCoveredPixelsAtEitherEndOfBlankStretches) {
  // Odd and even widths, the covered pixel first, last, or alone in the middle.
  const Picture picture({
      "9000000", "0000009", "0009000", "0000000",
      "1000001",  // faint, under the threshold
  });
  const std::vector<Rect> expected = {{0, 0, 1, 1}, {6, 1, 1, 1}, {3, 2, 1, 1}};
  EXPECT_EQ(picture.at(1, 128).rects, expected);
  const Picture wide({"00000090", "00000000"});
  EXPECT_EQ(wide.at(2, 128).rects, (std::vector<Rect>{{3, 0, 1, 1}}));
}

// The ends found two pixels at a time, as documented.
RowStretch stretchTwoAtATime(const std::vector<std::uint32_t>& row) {
  const int width = static_cast<int>(row.size());
  const auto blankPair = [&](int x) { return row[x] == 0 && row[x + 1] == 0; };
  RowStretch stretch{0, width};
  while (stretch.first + 2 <= width && blankPair(stretch.first)) stretch.first += 2;
  while (stretch.last - 2 >= stretch.first && blankPair(stretch.last - 2)) stretch.last -= 2;
  return stretch;
}

TEST(Silhouette, TheNonBlankStretchOfARowHasTheEndsFoundTwoPixelsAtATime) {
  // Rows of every width up to 40 with one, two or no drawn pixels anywhere.
  for (int width = 0; width <= 40; ++width) {
    for (int first = -1; first < width; ++first) {
      for (const int gap : {0, 1, 2, 7, 9, 17, 33}) {
        SCOPED_TRACE(std::to_string(width) + " pixels, drawn at " + std::to_string(first) +
                     " and " + std::to_string(first + gap));
        std::vector<std::uint32_t> row(static_cast<std::size_t>(width) + 1, 0);
        if (first >= 0) row[first] = 0x01000000;
        if (first >= 0 && first + gap < width) row[first + gap] = 0xFF102030;
        row[width] = 0xFFFFFFFF;  // past the end: never looked at
        const RowStretch stretch =
            nonBlankStretch(reinterpret_cast<const std::uint8_t*>(row.data()), width);
        row.pop_back();
        const RowStretch expected = stretchTwoAtATime(row);
        EXPECT_EQ(stretch.first, expected.first);
        EXPECT_EQ(stretch.last, expected.last);
      }
    }
  }
}

TEST(Silhouette, NothingForAnEmptyOrImpossiblePicture) {
  const Picture empty({"000", "000"});
  EXPECT_TRUE(empty.at(1, 1).rects.empty());
  const Picture full({"99", "99"});
  EXPECT_TRUE(silhouetteOf(full.bytes, 8, 2, 2, 0, 1).rects.empty());
  // A buffer shorter than the sides claim is not read.
  EXPECT_TRUE(silhouetteOf(std::span(full.bytes).first(8), 8, 2, 2, 1, 1).rects.empty());
  EXPECT_EQ(full.at(1, 1).rects, (std::vector<Rect>{{0, 0, 2, 2}}));
}

}  // namespace
}  // namespace tailwick::app
