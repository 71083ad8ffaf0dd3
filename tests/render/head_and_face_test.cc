// The head's markings, the ears' tints and the face's expressions.
#include <gtest/gtest.h>

#include "render_fixtures.h"

namespace tailwick {
namespace {

using testing::near;
using testing::opaque;
using testing::Pixel;
using testing::pixelAt;
using testing::render;
using testing::testBreed;

const Pixel kPrimary = opaque("#E08040");
const Pixel kDark = opaque("#803010");
const Pixel kSecondary = opaque("#F0D0A0");
const Pixel kBelly = opaque("#FFF8F0");

// A still pose: no breathing, so the head sits exactly at its logical place.
PetPose stillPose(std::optional<CoatPatternConfig> coat = std::nullopt) {
  PetPose pose;
  pose.breathPhase = 0;
  pose.coatPattern = std::move(coat);
  return pose;
}

CoatPatternConfig snout(SnoutMaskStyle style, bool pips = false) {
  CoatPatternConfig coat;
  coat.snoutMask = style;
  coat.eyebrowPips = pips;
  return coat;
}

struct Sample {
  double u;
  double v;
  Pixel expected;
};

TEST(DrawHead, PaintsTheMuzzleMarkingOfTheSnoutChoiceOrTheBreed) {
  // Points: the left cheek (44, 64), the forehead stripe (64, 44), the eyebrow pip (51, 45.7), the
  // husky's forehead wedge (64, 42.5), the spotted brow (47, 39), the patch beside the eye
  // (43.5, 51.7), the tuxedo stripe (64, 48.5).
  const struct {
    const char* name;
    std::string pattern;
    std::optional<CoatPatternConfig> coat;
    std::vector<Sample> samples;
  } cases[] = {
      {"shiba mask with pips",
       "shiba_mask",
       std::nullopt,
       {{44, 64, kBelly}, {51, 45.7, kBelly}, {64, 44, kPrimary}}},
      {"shiba mask, pips off",
       "shiba_mask",
       snout(SnoutMaskStyle::breedDefault),
       {{44, 64, kBelly}, {51, 45.7, kPrimary}}},
      {"pips without a shiba mask",
       "husky_mask",
       snout(SnoutMaskStyle::none, true),
       {{51, 45.7, kBelly}, {44, 64, kPrimary}, {64, 42.5, kPrimary}}},
      {"no snout mask",
       "shiba_mask",
       snout(SnoutMaskStyle::none),
       {{44, 64, kPrimary}, {51, 45.7, kPrimary}}},
      {"blaze", "plain", snout(SnoutMaskStyle::blaze), {{44, 64, kBelly}, {64, 44, kBelly}}},
      {"snout tuxedo",
       "plain",
       snout(SnoutMaskStyle::tuxedo),
       {{64, 48.5, kBelly}, {44, 64, kPrimary}}},
      {"eye patch", "plain", snout(SnoutMaskStyle::eyePatch), {{43.5, 51.7, kDark}}},
      {"corgi bib", "corgi_bib", std::nullopt, {{44, 64, kBelly}, {64, 44, kBelly}}},
      {"husky mask", "husky_mask", std::nullopt, {{44, 64, kBelly}, {64, 42.5, kDark}}},
      {"spotted", "spotted", std::nullopt, {{47, 39, kSecondary}, {44, 64, kPrimary}}},
      {"tuxedo", "tuxedo", std::nullopt, {{64, 48.5, kBelly}, {52, 66, kBelly}}},
      // Belly at alpha 0.55 over the primary coat.
      {"any other pattern", "plain", std::nullopt, {{47, 63, {241, 194, 161, 255}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> rgba =
        render(testBreed("a", c.pattern), stillPose(c.coat), 256);
    for (const Sample& sample : c.samples) {
      const Pixel actual = pixelAt(rgba, 256, sample.u, sample.v);
      EXPECT_TRUE(near(actual, sample.expected))
          << "at (" << sample.u << ", " << sample.v << "): " << ::testing::PrintToString(actual);
    }
  }
}

TEST(DrawHead, PaintsAnEyePatchInTheAccentOnlyWhenItIsAColour) {
  CoatPatternConfig coat = snout(SnoutMaskStyle::eyePatch);
  coat.customAccentHex = "#0000FF";
  EXPECT_EQ(pixelAt(render(testBreed("a", "plain"), stillPose(coat), 256), 256, 43.5, 51.7),
            opaque("#0000FF"));
  coat.customAccentHex = "#GG0000";
  EXPECT_EQ(pixelAt(render(testBreed("a", "plain"), stillPose(coat), 256), 256, 43.5, 51.7), kDark);
}

TEST(DrawEars, TintsTheTipsOnlyWhenTheCoatAsks) {
  // Inside the left ear near its tip, in the tip band: an upright ear at (44.75, 21.25), a floppy
  // ear at (33.4, 55).
  const struct {
    const char* name;
    EarStyle ears;
    double u;
    double v;
    Pixel plain;
    Pixel tinted;
  } cases[] = {
      {"pointy", EarStyle::pointy, 44.75, 21.25, kPrimary, kDark},
      {"floppy", EarStyle::floppy, 33.4, 55, kDark, kSecondary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BreedPreset breed = testBreed("a", "plain", c.ears);
    CoatPatternConfig coat;
    EXPECT_EQ(pixelAt(render(breed, stillPose(), 256), 256, c.u, c.v), c.plain);
    EXPECT_EQ(pixelAt(render(breed, stillPose(coat), 256), 256, c.u, c.v), c.plain);
    coat.earTipsTint = true;
    EXPECT_EQ(pixelAt(render(breed, stillPose(coat), 256), 256, c.u, c.v), c.tinted);
    coat.customAccentHex = "#0000FF";
    EXPECT_EQ(pixelAt(render(breed, stillPose(coat), 256), 256, c.u, c.v), opaque("#0000FF"));
  }
}

std::vector<std::uint8_t> face(const BreedPreset& breed, DogExpression expression, double openness,
                               double pupilX = 0, double tongue = 0) {
  PetPose pose = stillPose();
  pose.expression = expression;
  pose.eyeOpenness = openness;
  pose.pupilX = pupilX;
  pose.tongueOut = tongue;
  return render(breed, pose);
}

TEST(DrawFace, ClosesOpensAndLightsTheEyesByOpenness) {
  const BreedPreset breed = testBreed("a", "plain");
  const auto normal = DogExpression::normal;
  // Below 0.16 both are the same closed arcs.
  EXPECT_EQ(face(breed, normal, 0.15), face(breed, normal, 0.05));
  EXPECT_NE(face(breed, normal, 0.15), face(breed, normal, 0.2));
  // Without glints the gaze changes nothing; with them it moves the glints.
  EXPECT_EQ(face(breed, normal, 0.2, 0), face(breed, normal, 0.2, 1));
  EXPECT_NE(face(breed, normal, 0.4, 0), face(breed, normal, 0.4, 1));
}

TEST(DrawFace, GivesOnlyTheHuskyAPaleIrisAboveFortyFiveHundredths) {
  const BreedPreset husky = testBreed("husky", "plain");
  const BreedPreset other = testBreed("malamute", "plain");
  EXPECT_EQ(face(husky, DogExpression::normal, 0.45), face(other, DogExpression::normal, 0.45));
  EXPECT_NE(face(husky, DogExpression::normal, 0.5), face(other, DogExpression::normal, 0.5));
  EXPECT_EQ(face(husky, DogExpression::happy, 1), face(other, DogExpression::happy, 1));
}

TEST(DrawFace, DrawsEachExpressionsOwnFace) {
  const BreedPreset breed = testBreed("a", "plain");
  // Sad eyes are open whatever the openness; thinking looks like normal.
  EXPECT_EQ(face(breed, DogExpression::sad, 0.05), face(breed, DogExpression::sad, 1));
  EXPECT_EQ(face(breed, DogExpression::thinking, 0.7), face(breed, DogExpression::normal, 0.7));
  EXPECT_NE(face(breed, DogExpression::alert, 1), face(breed, DogExpression::normal, 1));
  EXPECT_NE(face(breed, DogExpression::zoomies, 1), face(breed, DogExpression::alert, 1));

  // Cheeks: the tongue colour at 0.45 over the coat, for happy, zoomies and sleep only.
  const Pixel cheek{231, 121, 93, 255};
  for (DogExpression expression : kAllDogExpressions) {
    SCOPED_TRACE(rawValue(expression));
    const bool blushing = expression == DogExpression::happy ||
                          expression == DogExpression::zoomies ||
                          expression == DogExpression::sleep;
    const Pixel actual = pixelAt(face(breed, expression, 1), 128, 44.75, 59);
    EXPECT_TRUE(near(actual, blushing ? cheek : kPrimary)) << ::testing::PrintToString(actual);
  }
}

TEST(DrawFace, ShowsTheTongueAboveSixHundredths) {
  const BreedPreset breed = testBreed("a", "plain");
  const auto normal = DogExpression::normal;
  EXPECT_EQ(face(breed, normal, 1, 0, 0.06), face(breed, normal, 1, 0, 0));
  const std::vector<std::uint8_t> out = face(breed, normal, 1, 0, 1);
  EXPECT_NE(out, face(breed, normal, 1, 0, 0));
  // Below the mouth, beside the groove: the tongue colour.
  PetPose pose = stillPose();
  pose.tongueOut = 1;
  const Pixel tongue = pixelAt(render(breed, pose, 256), 256, 62.5, 66.5);
  EXPECT_TRUE(near(tongue, opaque("#F07080"))) << ::testing::PrintToString(tongue);
}

}  // namespace
}  // namespace tailwick
