// Renders of the golden cases must match the stored images to within a few levels per channel;
// the pup card's text only loosely.
#include <gtest/gtest.h>

#include <cstdlib>

#include "golden_cases.h"
#include "tailwick/render/chibi_dog_renderer.h"

#ifndef TAILWICK_GOLDEN_DIR
#error "the build must define TAILWICK_GOLDEN_DIR"
#endif

namespace tailwick::testing {
namespace {

// Room for a different rasteriser version's rounding, not for a changed drawing.
constexpr int kChannelTolerance = 4;

TEST(GoldenImages, RendersMatchTheStoredImages) {
  for (const GoldenCase& golden : goldenCases()) {
    SCOPED_TRACE(golden.file);
    const RenderedDog dog =
        ChibiDogRenderer().renderRGBA(golden.breed, {}, golden.pose, kGoldenSize);
    const Result<RGBAImage> stored =
        readPNG(std::filesystem::path(TAILWICK_GOLDEN_DIR) / golden.file);
    ASSERT_TRUE(stored.ok()) << stored.description() << " (run scripts/update-goldens)";
    ASSERT_EQ(stored->width, kGoldenSize);
    ASSERT_EQ(stored->height, kGoldenSize);
    ASSERT_EQ(stored->bytes.size(), dog.rgba.size());
    int worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < dog.rgba.size(); ++i) {
      const int difference = std::abs(int{dog.rgba[i]} - int{stored->bytes[i]});
      if (difference > worst) {
        worst = difference;
        worstAt = i;
      }
    }
    EXPECT_LE(worst, kChannelTolerance)
        << "pixel (" << (worstAt / 4) % kGoldenSize << ", " << (worstAt / 4) / kGoldenSize
        << "), channel " << worstAt % 4;
  }
}

// Dark pixels of a row band of a premultiplied image inside the card's border (text ink on the
// cream card).
constexpr std::int64_t kInsideBorder = 24;
struct Ink {
  int count = 0;
  double centreX = 0;
};
Ink inkIn(const RGBAImage& image, std::int64_t first, std::int64_t last) {
  Ink ink;
  double sumX = 0;
  for (std::int64_t y = first; y < last; ++y) {
    for (std::int64_t x = kInsideBorder; x < image.width - kInsideBorder; ++x) {
      const std::size_t at = static_cast<std::size_t>((x + y * image.width) * 4);
      if (image.bytes[at + 3] == 255 &&
          image.bytes[at] + image.bytes[at + 1] + image.bytes[at + 2] < 480) {
        ++ink.count;
        sumX += static_cast<double>(x);
      }
    }
  }
  if (ink.count > 0) ink.centreX = sumX / ink.count;
  return ink;
}

TEST(GoldenImages, PupCardMatchesAndItsTextLinesAgreeLoosely) {
  const CardGolden golden = cardGolden();
  const std::optional<RGBAImage> card = ChibiDogRenderer().renderPupCardRGBA(
      golden.breed, {}, golden.pose, golden.pupName, golden.treatsToday, golden.waterCups, false,
      golden.width, golden.height);
  ASSERT_TRUE(card);
  const Result<RGBAImage> stored =
      readPNG(std::filesystem::path(TAILWICK_GOLDEN_DIR) / golden.file);
  ASSERT_TRUE(stored.ok()) << stored.description() << " (run scripts/update-goldens)";
  ASSERT_EQ(stored->width, card->width);
  ASSERT_EQ(stored->height, card->height);

  const auto inText = [&](std::int64_t y) {
    for (const auto& [first, last] : golden.textRows) {
      if (y >= first && y < last) return true;
    }
    return false;
  };
  int worst = 0;
  std::int64_t worstX = 0;
  std::int64_t worstY = 0;
  for (std::int64_t y = 0; y < card->height; ++y) {
    if (inText(y)) continue;
    for (std::int64_t x = 0; x < card->width; ++x) {
      for (std::size_t channel = 0; channel < 4; ++channel) {
        const std::size_t at = static_cast<std::size_t>((x + y * card->width) * 4) + channel;
        const int difference = std::abs(int{card->bytes[at]} - int{stored->bytes[at]});
        if (difference > worst) {
          worst = difference;
          worstX = x;
          worstY = y;
        }
      }
    }
  }
  EXPECT_LE(worst, kChannelTolerance) << "pixel (" << worstX << ", " << worstY << ")";

  // Another machine's fonts draw other glyphs: each line must still carry about as much ink,
  // centred on the same place.
  for (const auto& [first, last] : golden.textRows) {
    SCOPED_TRACE("text rows " + std::to_string(first) + " to " + std::to_string(last));
    const Ink drawn = inkIn(*card, first, last);
    const Ink expected = inkIn(*stored, first, last);
    EXPECT_GT(expected.count, 30);
    EXPECT_NEAR(drawn.count, expected.count, expected.count * 0.35);
    EXPECT_NEAR(drawn.centreX, expected.centreX, 6);
  }
}

}  // namespace
}  // namespace tailwick::testing
