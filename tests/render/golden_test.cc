// Renders of the golden cases must match the stored images to within a few levels per channel.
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

}  // namespace
}  // namespace tailwick::testing
