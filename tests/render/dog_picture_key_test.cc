// The key of one picture of the vector dog: it tells every drawn difference apart and nothing
// more.
#include "tailwick/render/dog_picture_key.h"

#include <gtest/gtest.h>

#include <functional>

#include "render_fixtures.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick {
namespace {

using testing::render;
using testing::testBreed;

// Builds keys from a breed, palette overrides, a pose and a pixel size, and compares them with one
// another. The first test changes one input at a time and expects the key to move away from a
// shared base. The other two look for the opposite, inputs that differ yet must share a key, and
// the clock test also renders both poses so that the keys are held against real pixels.
constexpr std::int64_t kPixels = 96;

PetPose awakePose() {
  PetPose pose;
  pose.time = 3.25;
  pose.breathPhase = 0.4;
  // The tail case moves this to 0.1001, so a key that rounded angles to three decimals would read
  // both as 0.100 and fail.
  pose.tailAngle = 0.1;
  return pose;
}

TEST(DogPictureKey, EveryPartThatIsDrawnMakesANewKey) {
  const BreedPreset breed = testBreed("a", "plain");
  const DogPictureKey base = dogPictureKey(breed, {}, awakePose(), kPixels);
  const struct {
    const char* part;
    // Each change receives all four inputs by reference and edits just the one its part names.
    std::function<void(BreedPreset&, std::map<std::string, std::string>&, PetPose&, std::int64_t&)>
        change;
  } cases[] = {
      {"breed", [](BreedPreset& b, auto&, PetPose&, auto&) { b = testBreed("b", "plain"); }},
      {"ear style", [](BreedPreset& b, auto&, PetPose&, auto&) { b.earStyle = EarStyle::floppy; }},
      {"palette override", [](BreedPreset&, auto& o, PetPose&, auto&) { o["P"] = "#112233"; }},
      {"pixel size", [](BreedPreset&, auto&, PetPose&, std::int64_t& n) { n = 128; }},
      {"state", [](BreedPreset&, auto&, PetPose& p, auto&) { p.state = PetState::typingBounce; }},
      {"expression",
       [](BreedPreset&, auto&, PetPose& p, auto&) { p.expression = DogExpression::happy; }},
      {"accessory",
       [](BreedPreset&, auto&, PetPose& p, auto&) { p.accessory = DogAccessory::crown; }},
      {"effect", [](BreedPreset&, auto&, PetPose& p, auto&) { p.fx = DogFX::hearts; }},
      {"effect phase", [](BreedPreset&, auto&, PetPose& p, auto&) { p.fxPhase = 0.5; }},
      {"breath", [](BreedPreset&, auto&, PetPose& p, auto&) { p.breathPhase = 0.41; }},
      {"tail", [](BreedPreset&, auto&, PetPose& p, auto&) { p.tailAngle = 0.1001; }},
      {"pupil", [](BreedPreset&, auto&, PetPose& p, auto&) { p.pupilX = 0.2; }},
      {"facing", [](BreedPreset&, auto&, PetPose& p, auto&) { p.facingRight = false; }},
      {"coat pattern",
       [](BreedPreset&, auto&, PetPose& p, auto&) { p.coatPattern = CoatPatternConfig{}; }},
      {"tongue", [](BreedPreset&, auto&, PetPose& p, auto&) { p.tongueOut = 0.5; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    // Fresh copies for each case keep one change from leaking into the next, where it could hide a
    // part the key ignores.
    BreedPreset changedBreed = breed;
    std::map<std::string, std::string> overrides;
    PetPose pose = awakePose();
    std::int64_t pixels = kPixels;
    c.change(changedBreed, overrides, pose, pixels);
    EXPECT_NE(dogPictureKey(changedBreed, overrides, pose, pixels), base);
  }
  // Inputs built anew must give the base key again; without this, a key that differed on every
  // call would pass all the cases above.
  EXPECT_EQ(dogPictureKey(breed, {}, awakePose(), kPixels), base);
}

TEST(DogPictureKey, TheClockCountsOnlyWhileTheTongueShows) {
  const BreedPreset breed = testBreed("a", "plain");
  PetPose earlier = awakePose();
  PetPose later = earlier;
  later.time += 0.4;
  // Equal keys, equal pictures: the clock alone draws nothing.
  EXPECT_EQ(dogPictureKey(breed, {}, earlier, kPixels), dogPictureKey(breed, {}, later, kPixels));
  EXPECT_EQ(render(breed, earlier, kPixels), render(breed, later, kPixels));

  // With the tongue out it wobbles with the clock, and the keys tell the pictures apart.
  earlier.expression = later.expression = DogExpression::happy;
  // Both poses get the same expression and tongue, leaving the clock, 3.25 against 3.65, as their
  // only difference.
  earlier.tongueOut = later.tongueOut = 0.8;
  EXPECT_NE(dogPictureKey(breed, {}, earlier, kPixels), dogPictureKey(breed, {}, later, kPixels));
  EXPECT_NE(render(breed, earlier, kPixels), render(breed, later, kPixels));
}

TEST(DogPictureKey, SizesThatDrawTheSameBufferShareAKey) {
  const BreedPreset breed = testBreed("a", "plain");
  // A key made from the requested size, 10 or 64, would fail here.
  EXPECT_EQ(dogPictureKey(breed, {}, awakePose(), 10), dogPictureKey(breed, {}, awakePose(), 64));
}

}  // namespace
}  // namespace tailwick
