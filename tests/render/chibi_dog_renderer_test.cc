// The vector renderer's canvas, buffer, shadow, transforms and pose layouts.
#include "tailwick/render/chibi_dog_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render_fixtures.h"
#include "tailwick/render/accent_color.h"

namespace tailwick {
namespace {

using testing::near;
using testing::opaque;
using testing::Pixel;
using testing::pixelAt;
using testing::render;
using testing::testBreed;

TEST(RenderRGBA, MakesABufferOfTheSizeAskedForButAtLeast64) {
  const struct {
    std::int64_t pixelSize;
    std::int64_t side;
  } cases[] = {{32, 64}, {64, 64}, {100, 100}, {256, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixelSize);
    const RenderedDog dog =
        ChibiDogRenderer().renderRGBA(testBreed("a", "plain"), {}, PetPose{}, c.pixelSize);
    EXPECT_EQ(dog.rgba.size(), static_cast<std::size_t>(c.side * c.side * 4));
    ASSERT_TRUE(dog.image);
    EXPECT_EQ(dog.image->width, c.side);
    EXPECT_EQ(dog.image->height, c.side);
    EXPECT_EQ(dog.image->alpha, AlphaMode::premultiplied);
    EXPECT_EQ(dog.image->bytes, dog.rgba);
  }
  EXPECT_EQ(render(testBreed("a", "plain"), PetPose{}, 32).size(), 16384u);
  EXPECT_EQ(render(testBreed("a", "plain"), PetPose{}, 256).size(), 262144u);
  EXPECT_EQ(ChibiDogRenderer::bufferSide(-7), 64);
  EXPECT_EQ(ChibiDogRenderer::bufferSide(std::numeric_limits<std::int64_t>::max()),
            ChibiDogRenderer::kMaxPixelSize);
  EXPECT_EQ(ChibiDogRenderer().logicalSize(), 128);
}

TEST(RenderRGBA, WritesPremultipliedRedGreenBlueAlpha) {
  const std::vector<std::uint8_t> rgba = render(testBreed("a", "plain"), PetPose{});
  int partial = 0;
  for (std::size_t at = 0; at < rgba.size(); at += 4) {
    ASSERT_LE(rgba[at], rgba[at + 3]);
    ASSERT_LE(rgba[at + 1], rgba[at + 3]);
    ASSERT_LE(rgba[at + 2], rgba[at + 3]);
    partial += rgba[at + 3] > 0 && rgba[at + 3] < 255;
  }
  EXPECT_GT(partial, 100);  // anti-aliased edges
  // The coat of the head in its byte order: P is #E08040.
  EXPECT_EQ(pixelAt(rgba, 128, 40, 46), opaque("#E08040"));
}

// A point under the standing dog's shadow that nothing else covers.
constexpr double kShadowU = 44;
constexpr double kShadowV = 111;

TEST(GroundShadow, IsFifteenPercentStandingAndGoneWhenLifted) {
  const BreedPreset breed = testBreed("a", "plain");
  PetPose pose;
  const Pixel shadow = pixelAt(render(breed, pose), 128, kShadowU, kShadowV);
  // (0.14, 0.10, 0.09) at alpha 0.15, premultiplied.
  EXPECT_TRUE(near(shadow, {5, 4, 3, 38}, 1)) << ::testing::PrintToString(shadow);

  PetPose hidden = pose;
  hidden.showGroundShadow = false;
  EXPECT_EQ(pixelAt(render(breed, hidden), 128, kShadowU, kShadowV).a, 0);

  for (double drag : {1.0, 0.97}) {
    SCOPED_TRACE(drag);
    pose.dragBlend = hidden.dragBlend = drag;
    EXPECT_EQ(render(breed, pose), render(breed, hidden));
  }
  pose.dragBlend = hidden.dragBlend = 0.9;
  EXPECT_NE(render(breed, pose), render(breed, hidden));
}

TEST(GroundShadow, WidensForTheCurlAndTheKeyboard) {
  const BreedPreset breed = testBreed("a", "plain");
  const struct {
    const char* name;
    double sleepCurl;
    double keyboardProgress;
    bool wide;
  } cases[] = {
      {"standing", 0, 0, false}, {"curl 0.5", 0.5, 0, false},     {"curl 0.51", 0.51, 0, true},
      {"curled", 1, 0, true},    {"keyboard 0.3", 0, 0.3, false}, {"keyboard 0.31", 0, 0.31, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PetPose pose;
    pose.sleepCurl = c.sleepCurl;
    pose.keyboardProgress = c.keyboardProgress;
    PetPose shadowless = pose;
    shadowless.showGroundShadow = false;
    // Beyond the standing shadow's left end (x = 37), inside the wide ones (from 30 and 26); the
    // sliding keyboard there is translucent, so the shadow shows through it.
    EXPECT_EQ(pixelAt(render(breed, pose), 128, 33, 110) !=
                  pixelAt(render(breed, shadowless), 128, 33, 110),
              c.wide);
  }
}

TEST(DrawDogLayers, CurlsUpAsleepOnlyAboveFiftyFiveHundredths) {
  const BreedPreset breed = testBreed("a", "plain");
  const auto curled = [&](double curl) {
    PetPose pose;
    pose.sleepCurl = curl;
    return render(breed, pose);
  };
  EXPECT_EQ(curled(0.55), curled(0.51));  // standing, over the wide shadow
  EXPECT_EQ(curled(0.56), curled(1));     // curled up
  EXPECT_NE(curled(0.55), curled(0.56));
}

TEST(DrawDogLayers, FacingLeftMirrorsTheDog) {
  const BreedPreset breed = testBreed("a", "spotted", EarStyle::floppy, TailStyle::sweeping);
  PetPose pose;
  pose.tailAngle = 0.3;
  pose.headTilt = 0.1;
  pose.pupilX = 1;
  pose.pawLeftLift = 0.4;
  const std::vector<std::uint8_t> right = render(breed, pose);
  pose.facingRight = false;
  const std::vector<std::uint8_t> left = render(breed, pose);
  ASSERT_NE(left, right);
  // Equal to the right-facing render flipped, but for anti-aliased edges: the rasteriser places
  // an edge on a quarter-pixel grid, differently on the two sides, so an edge pixel may differ by
  // up to about a third of its coverage. A part out of place differs by far more.
  int worst = 0;
  int rounded = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      for (int channel = 0; channel < 4; ++channel) {
        const int a = left[static_cast<std::size_t>((x + y * 128) * 4 + channel)];
        const int b = right[static_cast<std::size_t>((127 - x + y * 128) * 4 + channel)];
        worst = std::max(worst, std::abs(a - b));
        rounded += std::abs(a - b) > 1;
      }
    }
  }
  EXPECT_LE(worst, 96);
  EXPECT_LT(rounded, 128 * 128 * 4 * 4 / 100);
}

CoatPatternConfig plainCoat() {
  CoatPatternConfig coat;
  coat.eyebrowPips = false;
  return coat;
}

bool isBlue(const Pixel& pixel) { return pixel.b > pixel.r + 100; }

TEST(Spots, CountFollowsTheDensityOnBodyAndHead) {
  const BreedPreset breed = testBreed("a", "plain");
  // Centres of the body's six spots and the head's four, in the order they appear.
  const std::pair<double, double> bodySpots[] = {{47.5, 82}, {80, 85.5},   {49, 94.5},
                                                 {78.5, 95}, {59.5, 91.5}, {70, 80.5}};
  const std::pair<double, double> headSpots[] = {{44, 39.5}, {82, 40.5}, {42, 59.5}, {85.5, 61}};
  const struct {
    double density;
    int body;
    int head;
  } cases[] = {{0, 0, 0}, {0.01, 0, 0}, {0.1, 1, 1}, {0.5, 3, 2}, {1, 6, 4}, {7, 6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.density);
    PetPose pose;
    pose.breathPhase = 0;
    CoatPatternConfig coat = plainCoat();
    coat.spotDensity = c.density;
    coat.customAccentHex = "#0000FF";
    pose.coatPattern = coat;
    const std::vector<std::uint8_t> rgba = render(breed, pose, 256);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(isBlue(pixelAt(rgba, 256, bodySpots[i].first, bodySpots[i].second)), i < c.body)
          << "body spot " << i;
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(isBlue(pixelAt(rgba, 256, headSpots[i].first, headSpots[i].second)), i < c.head)
          << "head spot " << i;
    }
  }
}

TEST(StandingPose, BellyPatchAndSaddleFollowTheCoat) {
  const BreedPreset breed = testBreed("a", "plain");
  const Pixel primary = opaque("#E08040");
  const Pixel belly = opaque("#FFF8F0");
  const Pixel dark = opaque("#803010");
  const Pixel accent = opaque("#0000FF");
  const auto sample = [&](std::optional<CoatPatternConfig> coat, double u, double v) {
    PetPose pose;
    pose.breathPhase = 0;
    pose.coatPattern = std::move(coat);
    return pixelAt(render(breed, pose, 256), 256, u, v);
  };
  EXPECT_EQ(sample(std::nullopt, 64, 89), belly);
  CoatPatternConfig coat = plainCoat();
  EXPECT_EQ(sample(coat, 64, 89), belly);
  coat.bellyPatch = false;
  EXPECT_EQ(sample(coat, 64, 89), primary);

  // The saddle over the back, left of the belly patch.
  EXPECT_EQ(sample(coat, 50, 79), primary);
  coat.backSaddle = true;
  EXPECT_EQ(sample(coat, 50, 79), dark);
  coat.customAccentHex = "#0000FF";
  EXPECT_EQ(sample(coat, 50, 79), accent);
  coat.customAccentHex = "navy";  // set but not a colour: the secondary colour
  EXPECT_EQ(sample(coat, 50, 79), opaque("#F0D0A0"));
}

TEST(Paws, WearSocksOfTheChosenColour) {
  const BreedPreset breed = testBreed("a", "plain");
  const std::map<std::string, std::string> greenWhite = {{"W", "#80FF80"}};
  const auto frontPaw = [&](std::optional<CoatPatternConfig> coat) {
    PetPose pose;
    pose.coatPattern = std::move(coat);
    return pixelAt(ChibiDogRenderer().renderRGBA(breed, greenWhite, pose, 256).rgba, 256, 51, 101);
  };
  EXPECT_EQ(frontPaw(std::nullopt), opaque("#FFF8F0"));
  CoatPatternConfig coat = plainCoat();
  EXPECT_EQ(frontPaw(coat), opaque("#FFF8F0"));
  coat.pawSocks = PawSocksStyle::front;
  EXPECT_EQ(frontPaw(coat), opaque("#80FF80"));
  coat.customAccentHex = "#0000FF";
  EXPECT_EQ(frontPaw(coat), opaque("#0000FF"));

  // Hind paws show only while dragged, and wear socks only for all four.
  PetPose dragged;
  dragged.dragBlend = 1;
  CoatPatternConfig front = plainCoat();
  front.pawSocks = PawSocksStyle::front;
  CoatPatternConfig allFour = front;
  allFour.pawSocks = PawSocksStyle::allFour;
  PetPose frontSocks = dragged;
  frontSocks.coatPattern = front;
  PetPose allSocks = dragged;
  allSocks.coatPattern = allFour;
  EXPECT_NE(render(breed, frontSocks), render(breed, allSocks));
  frontSocks.dragBlend = allSocks.dragBlend = 0.02;
  EXPECT_EQ(render(breed, frontSocks), render(breed, allSocks));
}

TEST(Paws, TypeOnTheKeysAboveAQuarterOfTheKeyboard) {
  // Socks on all four paws differ from socks on the front ones only where hind paws are drawn.
  const BreedPreset breed = testBreed("a", "plain");
  const auto sockedRender = [&](double keyboard, PawSocksStyle socks) {
    PetPose pose;
    pose.dragBlend = 1;
    pose.keyboardProgress = keyboard;
    CoatPatternConfig coat = plainCoat();
    coat.pawSocks = socks;
    pose.coatPattern = coat;
    return render(breed, pose);
  };
  EXPECT_NE(sockedRender(0.25, PawSocksStyle::front), sockedRender(0.25, PawSocksStyle::allFour));
  EXPECT_EQ(sockedRender(0.26, PawSocksStyle::front), sockedRender(0.26, PawSocksStyle::allFour));
  // The typing paws are not the standing ones.
  PetPose standing;
  standing.keyboardProgress = 0.25;
  PetPose typing;
  typing.keyboardProgress = 0.26;
  EXPECT_NE(pixelAt(render(breed, standing), 128, 51, 106),
            pixelAt(render(breed, typing), 128, 51, 106));
}

TEST(IsOpaque, UsesTheSideAsGivenAndRefusesWhatItCannotRead) {
  const std::vector<std::uint8_t> rgba = render(testBreed("a", "plain"), PetPose{}, 64);
  EXPECT_EQ(rgba[(32 + 44 * 64) * 4 + 3], 255);
  EXPECT_TRUE(ChibiDogRenderer::isOpaque(rgba, 64, 32, 44, 254));
  EXPECT_FALSE(ChibiDogRenderer::isOpaque(rgba, 64, 32, 44, 255));
  EXPECT_FALSE(ChibiDogRenderer::isOpaque(rgba, 64, 1, 1, 0));  // transparent corner
  EXPECT_FALSE(ChibiDogRenderer::isOpaque(rgba, 64, 64, 44, 0));
  EXPECT_FALSE(ChibiDogRenderer::isOpaque(rgba, 64, -1, 44, 0));
  EXPECT_FALSE(ChibiDogRenderer::isOpaque(rgba, 64, 32, 64, 0));
  EXPECT_FALSE(ChibiDogRenderer::isOpaque(std::span(rgba).first(32 * 64 * 4), 64, 32, 44, 0));
  // A side of 128 over the same bytes reads pixel 32 + 22 * 128, which is (32, 44) again.
  EXPECT_TRUE(ChibiDogRenderer::isOpaque(rgba, 128, 32, 22, 254));
  EXPECT_FALSE(ChibiDogRenderer::isOpaque(rgba, 128, 32, 32, 0));  // beyond the end
}

TEST(RenderRGBA, DrawsWhatItCanOfValuesThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PetPose pose;
  pose.breathPhase = nan;
  pose.tailAngle = 1e300;
  pose.headOffsetY = -inf;
  pose.eyeOpenness = nan;
  pose.tongueOut = inf;
  pose.squashY = 0;
  pose.squashX = inf;
  pose.dragBlend = -1e308;
  CoatPatternConfig coat;
  coat.spotDensity = nan;
  pose.coatPattern = coat;
  const RenderedDog dog = ChibiDogRenderer().renderRGBA(testBreed("a", "plain"), {}, pose, 64);
  EXPECT_EQ(dog.rgba.size(), 64u * 64 * 4);
  EXPECT_TRUE(dog.image);
  // With the squash at zero the dog has no height: nothing of it is drawn.
  EXPECT_EQ(pixelAt(dog.rgba, 64, 64, 80).a, 0);
}

TEST(AccentColor, TakesAParsableAccentElseTheFallback) {
  const PlatformColor fallback{0.5, 0.5, 0.5, 1};
  EXPECT_EQ(accentColor(std::nullopt, fallback), fallback);
  CoatPatternConfig coat;
  EXPECT_EQ(accentColor(coat, fallback), fallback);
  coat.customAccentHex = "teal";
  EXPECT_EQ(accentColor(coat, fallback), fallback);
  coat.customAccentHex = " #00ff0080 ";
  EXPECT_EQ(accentColor(coat, fallback), (PlatformColor{0, 1, 0, 128 / 255.0}));
}

}  // namespace
}  // namespace tailwick
