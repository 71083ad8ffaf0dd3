// Rendering into a scratch kept from frame to frame: the same bytes as a fresh rendering, whatever
// was drawn into the scratch before, and the palette resolved again only when its colours change.
#include <gtest/gtest.h>

#include "golden_cases.h"
#include "render_fixtures.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick {
namespace {

using testing::testBreed;

TEST(RenderScratch, DrawsTheSameBytesAsAFreshRenderingWhateverCameBefore) {
  const ChibiDogRenderer renderer;
  RenderScratch scratch;
  const std::map<std::string, std::string> overrides[] = {{}, {{"P", "#3060C0"}}};
  // Every golden case at two sizes, one after the other through one scratch: a larger dog
  // before a smaller one, another breed, other overrides.
  for (const std::int64_t size : {256, 100}) {
    for (const testing::GoldenCase& golden : testing::goldenCases()) {
      for (const auto& override : overrides) {
        SCOPED_TRACE(golden.file + " at " + std::to_string(size));
        const RenderedDog fresh = renderer.renderRGBA(golden.breed, override, golden.pose, size);
        const RenderedDog& kept =
            renderer.renderRGBA(scratch, golden.breed, override, golden.pose, size);
        ASSERT_EQ(kept.rgba, fresh.rgba);
        EXPECT_FALSE(kept.image);
      }
    }
  }
}

TEST(RenderScratch, ResolvesThePaletteAgainOnlyWhenItsColoursChange) {
  const ChibiDogRenderer renderer;
  RenderScratch scratch;
  BreedPreset breed = testBreed("a", "plain");
  std::map<std::string, std::string> overrides = {{"C", "#00FF00"}};
  PetPose pose;
  const auto renderAndCount = [&] {
    renderer.renderRGBA(scratch, breed, overrides, pose, 64);
    return scratch.paletteResolutions();
  };
  EXPECT_EQ(renderAndCount(), 1);
  pose.breathPhase = 0.5;  // another pose, the same colours
  EXPECT_EQ(renderAndCount(), 1);
  breed.pattern = "spotted";  // another look, the same colours
  EXPECT_EQ(renderAndCount(), 1);
  overrides["C"] = "#0000FF";
  EXPECT_EQ(renderAndCount(), 2);
  breed.palette["P"] = "#101010";
  EXPECT_EQ(renderAndCount(), 3);
  EXPECT_EQ(renderAndCount(), 3);
  overrides.clear();
  EXPECT_EQ(renderAndCount(), 4);
}

}  // namespace
}  // namespace tailwick
