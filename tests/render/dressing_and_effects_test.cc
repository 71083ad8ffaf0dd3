// The collar's charm, the accessories, the mini keyboard and the effect overlays, checked at the
// points where the drawing puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dog_drawing.h"
#include "render_fixtures.h"

namespace tailwick {
namespace {

using testing::near;
using testing::opaque;
using testing::Pixel;
using testing::pixelAt;
using testing::render;
using testing::testBreed;

// Four pixels to a logical unit, so the samples below land clear of the outlines.
constexpr std::int64_t kSide = 512;

const BreedPreset kBreed = testBreed("shiba", "plain");
const Pixel kTransparent{0, 0, 0, 0};
const Pixel kGold = opaque("#F0C040");
const Pixel kCollar = opaque("#D04030");
const Pixel kFxPrimary = opaque("#FF5070");
const Pixel kFxSecondary = opaque("#FFE060");
const Pixel kOutline = opaque("#201810");

// The cream keyboard's colours as opaque pixels.
const Pixel kCreamBase{237, 227, 209, 255};
const Pixel kCreamAccent{250, 199, 87, 255};

// A colour at an alpha, premultiplied the way the buffer holds it.
Pixel atAlpha(const Pixel& colour, double alpha) {
  const auto scaled = [&](int channel) { return static_cast<int>(std::lround(channel * alpha)); };
  return {scaled(colour.r), scaled(colour.g), scaled(colour.b), scaled(255)};
}

// `colour` at `alpha` laid over the premultiplied pixel `below`.
Pixel over(const Pixel& below, const Pixel& colour, double alpha) {
  const auto mixed = [&](int top, int under) {
    return static_cast<int>(std::lround(top * alpha + under * (1 - alpha)));
  };
  return {mixed(colour.r, below.r), mixed(colour.g, below.g), mixed(colour.b, below.b),
          mixed(255, below.a)};
}

// A still pose without the ground shadow, so nothing but the dog and its dressing is drawn.
PetPose stillPose() {
  PetPose pose;
  pose.breathPhase = 0;
  pose.showGroundShadow = false;
  return pose;
}

PetPose typingPose(double progress, double leftStrike, double rightStrike, std::int64_t key) {
  PetPose pose = stillPose();
  pose.keyboardProgress = progress;
  pose.leftKeyStrike = leftStrike;
  pose.rightKeyStrike = rightStrike;
  pose.activeKeyIndex = key;
  return pose;
}

Pixel sample(const PetPose& pose, double u, double v) {
  return pixelAt(render(kBreed, pose, kSide), kSide, u, v);
}

TEST(DrawCollar, HangsEachCharmBelowTheBandAndSwingsIt) {
  // The charm hangs from (64, 78.5): the middle of each charm is gold, the bell's slot at
  // (64, 82.8) is dark; only the bone has a knob at (68.8, 78.1).
  const struct {
    CollarCharm charm;
    double v;
    Pixel atMiddle;
    bool knob;
  } cases[] = {
      {CollarCharm::tag, 82, kGold, false},       {CollarCharm::bone, 81, kGold, true},
      {CollarCharm::heart, 81, kGold, false},     {CollarCharm::star, 81, kGold, false},
      {CollarCharm::bell, 82.8, kOutline, false}, {CollarCharm::bell, 79.5, kGold, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.charm));
    PetPose pose = stillPose();
    CoatPatternConfig coat;
    coat.collarCharm = c.charm;
    pose.coatPattern = coat;
    EXPECT_TRUE(near(sample(pose, 64, c.v), c.atMiddle, 4))
        << ::testing::PrintToString(sample(pose, 64, c.v));
    EXPECT_EQ(near(sample(pose, 68.8, 78.1), kGold, 4), c.knob);
  }
  // The band's colour across the throat.
  EXPECT_TRUE(near(sample(stillPose(), 56, 76), kCollar, 4));
  // The wagging tail swings the charm (0.15 of the tail's angle): a point inside the still tag's
  // right side falls on its outline once it has turned by 0.3.
  PetPose wagged = stillPose();
  wagged.tailAngle = 2;
  EXPECT_TRUE(near(sample(stillPose(), 66, 81), kGold, 4));
  EXPECT_FALSE(near(sample(wagged, 66, 81), kGold, 40));
}

TEST(DrawAccessories, BodyAccessoriesUnderTheChinAndHeadAccessoriesOverTheFace) {
  // The bowtie's knot at (64, 76) over the band, the bandana's point at (64, 85), the crown at (64,
  // 25), the headphones' left cup at (35, 52), the glasses' left rim at (42.5 + 0.3, 51.25).
  const struct {
    DogAccessory accessory;
    double u;
    double v;
    Pixel expected;
  } cases[] = {
      {DogAccessory::bowtie, 64, 76, kGold},       {DogAccessory::bandana, 64, 85, kCollar},
      {DogAccessory::crown, 64, 25, kGold},        {DogAccessory::headphones, 35, 52, kCollar},
      {DogAccessory::glasses, 42.8, 51.25, kGold},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.accessory));
    PetPose dressed = stillPose();
    dressed.accessory = c.accessory;
    EXPECT_TRUE(near(sample(dressed, c.u, c.v), c.expected, 4))
        << ::testing::PrintToString(sample(dressed, c.u, c.v));
    EXPECT_FALSE(near(sample(stillPose(), c.u, c.v), c.expected, 24))
        << ::testing::PrintToString(sample(stillPose(), c.u, c.v));
  }
}

TEST(DrawAccessories, GlassesOnlyInTheHeadLayerAndBowtieOnlyInTheBodyLayer) {
  const ResolvedPalette palette = makeResolvedPalette(kBreed.resolvedPalette({}));
  const auto draws = [&](void (*layer)(render::Canvas&, DogAccessory, const ResolvedPalette&),
                         DogAccessory accessory) {
    std::vector<std::uint8_t> pixels(128 * 128 * 4, 0);
    std::optional<render::ImageSurface> surface =
        render::ImageSurface::overPixels(pixels, 128, 128);
    {
      render::Canvas canvas(*surface);
      layer(canvas, accessory, palette);
    }
    surface->flush();
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t byte) { return byte != 0; });
  };
  EXPECT_FALSE(draws(render::drawBodyAccessory, DogAccessory::glasses));
  EXPECT_TRUE(draws(render::drawHeadAccessory, DogAccessory::glasses));
  EXPECT_TRUE(draws(render::drawBodyAccessory, DogAccessory::bowtie));
  EXPECT_FALSE(draws(render::drawHeadAccessory, DogAccessory::bowtie));
  EXPECT_FALSE(draws(render::drawBodyAccessory, DogAccessory::none));
  EXPECT_FALSE(draws(render::drawHeadAccessory, DogAccessory::none));
}

TEST(DrawMiniKeyboard, SlidesUpAndFadesInWithItsProgress) {
  // The base's left end at (24, 108) when in place; at 0.5 the same spot sits 6 units lower, at
  // half alpha.
  EXPECT_TRUE(near(sample(typingPose(1, 0, 0, 0), 24, 108), kCreamBase, 3));
  EXPECT_EQ(sample(typingPose(1, 0, 0, 0), 24, 115.5), kTransparent);
  EXPECT_TRUE(near(sample(typingPose(0.5, 0, 0, 0), 24, 114), atAlpha(kCreamBase, 0.5), 3));
  EXPECT_EQ(sample(typingPose(0.5, 0, 0, 0), 24, 100.5), kTransparent);
  // Across the keyboard's left end (clear of the paws), the keyboard at 0.5 covers exactly the
  // pixels it covers at 1, moved 6 units (24 pixels) down.
  const std::vector<std::uint8_t> full = render(kBreed, typingPose(1, 0, 0, 0), kSide);
  const std::vector<std::uint8_t> half = render(kBreed, typingPose(0.5, 0, 0, 0), kSide);
  int drawn = 0;
  for (std::int64_t y = 90 * 4; y < 116 * 4; ++y) {
    for (std::int64_t x = 16 * 4; x < 36 * 4; ++x) {
      const std::size_t above = static_cast<std::size_t>((x + y * kSide) * 4 + 3);
      const std::size_t below = static_cast<std::size_t>((x + (y + 24) * kSide) * 4 + 3);
      ASSERT_EQ(half[below] > 0, full[above] > 0) << x << ", " << y;
      if (full[above] == 255) ++drawn;
    }
  }
  EXPECT_GT(drawn, 1000);
  // The dark and mint themes paint their own base.
  PetPose dark = typingPose(1, 0, 0, 0);
  dark.keyboardTheme = KeyboardTheme::dark;
  EXPECT_TRUE(near(sample(dark, 24, 108), {48, 54, 64, 255}, 3));
  PetPose mint = typingPose(1, 0, 0, 0);
  mint.keyboardTheme = KeyboardTheme::mint;
  EXPECT_TRUE(near(sample(mint, 24, 108), {194, 237, 219, 255}, 3));
}

TEST(DrawMiniKeyboard, PressesTheStruckKeyAndTheSpaceBar) {
  EXPECT_EQ(render::pressedTopRowKey(7, 0.5), 1);
  EXPECT_EQ(render::pressedTopRowKey(12, 0.5), 0);
  EXPECT_EQ(render::pressedTopRowKey(-1, 0.5), std::nullopt);
  EXPECT_EQ(render::pressedTopRowKey(-6, 0.5), 0);
  EXPECT_EQ(render::pressedTopRowKey(7, 0.1), std::nullopt);
  EXPECT_EQ(render::pressedTopRowKey(7, 0.05), std::nullopt);

  // The second key (x = 40.5 to 50.5) pressed down sits in the accent colour at y = 104.3, below
  // the unpressed key's lower edge; so does the space bar at y = 110.
  const PetPose pressed = typingPose(1, 0, 0.5, 7);
  EXPECT_TRUE(near(sample(pressed, 45.5, 104.3), kCreamAccent, 3));
  EXPECT_TRUE(near(sample(pressed, 64, 110), kCreamAccent, 3));
  EXPECT_FALSE(near(sample(pressed, 57.5, 104.3), kCreamAccent, 30));
  const PetPose light = typingPose(1, 0, 0.05, 7);
  EXPECT_TRUE(near(sample(light, 45.5, 104.3), kCreamBase, 3));
  EXPECT_FALSE(near(sample(light, 64, 110), kCreamAccent, 30));
  // A negative index presses no top-row key, only the space bar.
  const PetPose negative = typingPose(1, 0, 0.5, -5);
  for (double u : {33.5, 45.5, 57.5, 69.5, 81.5, 93.5}) {
    EXPECT_TRUE(near(sample(negative, u, 104.3), kCreamBase, 3)) << u;
  }
  EXPECT_TRUE(near(sample(negative, 64, 110), kCreamAccent, 3));
}

TEST(DrawMiniKeyboard, StrikeSparksGrowWithTheStrike) {
  // No spark at 0.25; at 0.3 a star of radius 1.02 at (34, 92): its centre is lit, 1.3 units
  // above it is not.
  EXPECT_EQ(sample(typingPose(1, 0.25, 0, 0), 34, 92), kTransparent);
  const PetPose spark = typingPose(1, 0.3, 0, 0);
  EXPECT_TRUE(near(sample(spark, 34, 92), kCreamAccent, 3));
  EXPECT_EQ(sample(spark, 34, 90.7), kTransparent);
  EXPECT_TRUE(near(sample(typingPose(1, 1, 0, 0), 34, 90.7), kCreamAccent, 3));
  // The right paw's spark at (94, 92).
  EXPECT_TRUE(near(sample(typingPose(1, 0, 0.3, 0), 94, 92), kCreamAccent, 3));
}

TEST(DrawEffects, TheClickRingAppearsAbove0_04AndGrowsAsItFades) {
  PetPose faint = stillPose();
  faint.clickPulse = 0.04;
  EXPECT_EQ(render(kBreed, faint, 128), render(kBreed, stillPose(), 128));
  // At 1: radius 22 about (64, 74), width 2.6, alpha 0.65; the ring's left side at x = 42.
  PetPose full = stillPose();
  full.clickPulse = 1;
  const PetPose plain = stillPose();
  EXPECT_TRUE(near(sample(full, 42, 74), over(sample(plain, 42, 74), kFxSecondary, 0.65), 3));
  EXPECT_EQ(sample(full, 40.3, 74), sample(plain, 40.3, 74));
  // At 0.5: radius 34, width 1.3, alpha 0.325.
  PetPose half = stillPose();
  half.clickPulse = 0.5;
  EXPECT_TRUE(near(sample(half, 30, 74), over(sample(plain, 30, 74), kFxSecondary, 0.325), 3));
  EXPECT_EQ(sample(half, 42, 74), sample(plain, 42, 74));
}

TEST(DrawEffects, HeartsAndZsStartTheirCyclesAtPhaseZero) {
  PetPose hearts = stillPose();
  hearts.fx = DogFX::hearts;
  // Heart 1 at (28, 44) is invisible; heart 2 at (98 + 3.5 sin 1, 33) is opaque.
  const PetPose plain = stillPose();
  EXPECT_EQ(sample(hearts, 28, 44), sample(plain, 28, 44));
  EXPECT_TRUE(near(sample(hearts, 98 + 3.5 * std::sin(1.0), 33), kFxPrimary, 2));
  // A quarter of a rise later heart 1 shows, 5.5 units higher and swayed.
  hearts.fxPhase = 0.3125;
  const double u = 28 + 3.5 * std::sin(1.25);
  EXPECT_TRUE(near(sample(hearts, u, 38.5),
                   over(sample(plain, u, 38.5), kFxPrimary, std::sin(std::numbers::pi * 0.25)), 3));

  PetPose zzz = stillPose();
  zzz.fx = DogFX::zzz;
  // The second Z's top bar runs from (89, 44) to (97, 44) at alpha 0.85; the first Z, at
  // (82, 58) scaled 0.75, is invisible.
  EXPECT_TRUE(near(sample(zzz, 95, 44), over(sample(plain, 95, 44), kOutline, 0.85), 3));
  EXPECT_EQ(sample(zzz, 86, 58), sample(plain, 86, 58));
}

TEST(DrawEffects, OverlaysKeepTheirSideWhenTheDogTurns) {
  for (DogFX fx : {DogFX::waterBowl, DogFX::tennisBall, DogFX::sparkles, DogFX::question}) {
    SCOPED_TRACE(std::string(rawValue(fx)));
    PetPose right = stillPose();
    right.fx = fx;
    right.fxPhase = 0.2;
    right.expression = DogExpression::thinking;
    PetPose left = right;
    left.facingRight = false;
    // The same overlay pixels either way: where the right-facing render shows the overlay and
    // the plain dog shows nothing, the left-facing render shows the same.
    const std::vector<std::uint8_t> withRight = render(kBreed, right, 128);
    const std::vector<std::uint8_t> withLeft = render(kBreed, left, 128);
    PetPose bareRight = right;
    bareRight.fx = DogFX::none;
    PetPose bareLeft = left;
    bareLeft.fx = DogFX::none;
    const std::vector<std::uint8_t> plainRight = render(kBreed, bareRight, 128);
    const std::vector<std::uint8_t> plainLeft = render(kBreed, bareLeft, 128);
    int overlayPixels = 0;
    for (std::size_t at = 0; at < withRight.size(); at += 4) {
      if (plainRight[at + 3] != 0 || plainLeft[at + 3] != 0) continue;
      if (withRight[at + 3] != 0) ++overlayPixels;
      EXPECT_EQ(withRight[at + 3], withLeft[at + 3]) << "pixel " << at / 4;
    }
    EXPECT_GT(overlayPixels, 20);
  }
  // The tennis ball rests on the ground at phase 0: its top at y = 94.
  PetPose ball = stillPose();
  ball.fx = DogFX::tennisBall;
  EXPECT_EQ(sample(ball, 20.5, 92.6), kTransparent);
  EXPECT_TRUE(near(sample(ball, 20.5, 97), {199, 242, 64, 255}, 3));
}

TEST(DrawEffects, FocusGlassesFollowTheHeadUnlessTheDogWearsGlasses) {
  PetPose worn = stillPose();
  worn.accessory = DogAccessory::glasses;
  PetPose wornWithFx = worn;
  wornWithFx.fx = DogFX::focusGlasses;
  EXPECT_EQ(render(kBreed, wornWithFx, 128), render(kBreed, worn, 128));

  // Curled asleep, the glasses still sit at the standing head's place.
  PetPose asleep = stillPose();
  asleep.sleepCurl = 1;
  asleep.expression = DogExpression::sleep;
  asleep.fx = DogFX::focusGlasses;
  EXPECT_TRUE(near(sample(asleep, 42.8, 51.25), kGold, 4));
  // They follow the head's lift, not the mirroring.
  PetPose lifted = stillPose();
  lifted.fx = DogFX::focusGlasses;
  lifted.headOffsetY = -4;
  lifted.facingRight = false;
  EXPECT_TRUE(near(sample(lifted, 42.8, 47.25), kGold, 4));
}

}  // namespace
}  // namespace tailwick
