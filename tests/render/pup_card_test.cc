// The pup card's sizes, layout and texts, the sticker, and text through the system's fonts.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render_fixtures.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "text_line.h"

namespace tailwick {
namespace {

using testing::near;
using testing::Pixel;

const BreedPreset kBreed = testing::testBreed("shiba", "shiba_mask");

std::optional<RGBAImage> card(std::int64_t width, std::int64_t height,
                              const std::string& name = "Biscuit", bool sticker = false) {
  return ChibiDogRenderer().renderPupCardRGBA(kBreed, {}, PetPose{}, name, 3, 5, sticker, width,
                                              height);
}

// The pixel at card coordinates (x, y), measured from the bottom-left corner.
Pixel cardPixel(const RGBAImage& image, std::int64_t x, std::int64_t y) {
  const std::size_t at = static_cast<std::size_t>((x + (image.height - 1 - y) * image.width) * 4);
  return {image.bytes[at], image.bytes[at + 1], image.bytes[at + 2], image.bytes[at + 3]};
}

// Ink of a text line: pixels in the rows of [bottom, top) (card coordinates) clearly darker than
// the card's cream, inside the border.
constexpr std::int64_t kInsideBorder = 24;
struct Ink {
  int count = 0;
  double centreX = 0;
};
Ink inkBetween(const RGBAImage& image, std::int64_t bottom, std::int64_t top) {
  Ink ink;
  double sumX = 0;
  for (std::int64_t y = bottom; y < top; ++y) {
    for (std::int64_t x = kInsideBorder; x < image.width - kInsideBorder; ++x) {
      const Pixel pixel = cardPixel(image, x, y);
      if (pixel.a == 255 && pixel.r + pixel.g + pixel.b < 480) {
        ++ink.count;
        sumX += static_cast<double>(x);
      }
    }
  }
  if (ink.count > 0) ink.centreX = sumX / ink.count;
  return ink;
}

TEST(PupCard, KeepsAtLeastTheSmallestSizeAndTheStickerIsTheDogAlone) {
  const std::optional<RGBAImage> small = card(100, 100);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 256);
  EXPECT_EQ(small->height, 320);
  EXPECT_EQ(small->bytes.size(), 256u * 320u * 4u);
  EXPECT_EQ(small->alpha, AlphaMode::premultiplied);

  const std::optional<RGBAImage> large = card(512, 640);
  ASSERT_TRUE(large);
  EXPECT_EQ(large->width, 512);
  EXPECT_EQ(large->height, 640);

  const std::optional<RGBAImage> sticker = card(32, 500, "Biscuit", true);
  ASSERT_TRUE(sticker);
  EXPECT_EQ(sticker->width, 64);
  EXPECT_EQ(sticker->height, 64);
  EXPECT_EQ(*sticker, ChibiDogRenderer().renderRGBA(kBreed, {}, PetPose{}, 64).image.value());

  EXPECT_FALSE(card(5000, 640));
}

TEST(PupCard, DrawsTheCardShapeBorderGlowAndDog) {
  const std::optional<RGBAImage> image = card(512, 640);
  ASSERT_TRUE(image);
  // Outside the rounded card shape (16, 16, 480, 608) the card is transparent.
  EXPECT_EQ(cardPixel(*image, 4, 320), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(cardPixel(*image, 20, 20), (Pixel{0, 0, 0, 0}));
  // The border of width 6 on the shape's edge, in gold.
  const Pixel border{214, 158, 92, 255};
  EXPECT_TRUE(near(cardPixel(*image, 16, 320), border, 2));
  EXPECT_TRUE(near(cardPixel(*image, 256, 623), border, 2));
  // The gradient: cream at the top, deeper towards the bottom (inside the border, away from the
  // glow and the text).
  EXPECT_TRUE(near(cardPixel(*image, 40, 600), {255, 247, 232, 255}, 6));
  EXPECT_TRUE(near(cardPixel(*image, 40, 30), {252, 233, 200, 255}, 6));
  // The glow, white at 0.68 over the gradient, below the dog's shadow at the middle.
  const Pixel glow = cardPixel(*image, 256, 180);
  EXPECT_GT(glow.b, 235);
  // The dog spans x = 86 to 426 and y = 165 to 505: its forehead's coat at the middle.
  EXPECT_TRUE(near(cardPixel(*image, 256, 505 - 340 * 45 / 128), testing::opaque("#E08040"), 3))
      << ::testing::PrintToString(cardPixel(*image, 256, 505 - 340 * 45 / 128));
  // The card's corners are cut by the surface, not the card, on a card too small for the dog.
  const std::optional<RGBAImage> small = card(100, 100);
  ASSERT_TRUE(small);
  EXPECT_EQ(cardPixel(*small, 128, 319).a, 255);  // the dog's body reaches the top edge
}

TEST(PupCard, CentresTheFourLinesOnTheirBaselines) {
  const std::optional<RGBAImage> image = card(512, 640, "Biscuit");
  ASSERT_TRUE(image);
  // Title above H - 68 = 572, name above 122, breed above 92, stats above 50; each centred on 256.
  const struct {
    const char* line;
    std::int64_t bottom;
    std::int64_t top;
  } lines[] = {{"title", 570, 586}, {"name", 120, 148}, {"breed", 90, 106}, {"stats", 48, 62}};
  for (const auto& line : lines) {
    SCOPED_TRACE(line.line);
    const Ink ink = inkBetween(*image, line.bottom, line.top);
    EXPECT_GT(ink.count, 30);
    EXPECT_NEAR(ink.centreX, 256, 12);
  }
  // Nothing between the lines.
  EXPECT_EQ(inkBetween(*image, 108, 118).count, 0);
  EXPECT_EQ(inkBetween(*image, 64, 86).count, 0);
  // An empty name is drawn as "Tailwick".
  EXPECT_EQ(card(512, 640, "")->bytes, card(512, 640, "Tailwick")->bytes);
  // A name of blanks is drawn as it is: no ink on the name's line.
  EXPECT_EQ(inkBetween(card(512, 640, "   ").value(), 120, 148).count, 0);
}

TEST(PupCard, ALongNameKeepsWithinTheCard) {
  // On the smallest card the name keeps 32 pixels from each edge.
  const std::string name = "Sir Reginald Barkington the Third of Waggleton Manor";
  const std::optional<RGBAImage> image = card(256, 320, name);
  ASSERT_TRUE(image);
  const auto inkInColumns = [&](std::int64_t left, std::int64_t right) {
    int count = 0;
    for (std::int64_t y = 110; y < 150; ++y) {
      for (std::int64_t x = left; x < right; ++x) {
        const Pixel pixel = cardPixel(*image, x, y);
        if (pixel.a == 255 && pixel.r + pixel.g + pixel.b < 480) ++count;
      }
    }
    return count;
  };
  EXPECT_EQ(inkInColumns(kInsideBorder, 32), 0);
  EXPECT_EQ(inkInColumns(256 - 32, 256 - kInsideBorder), 0);
  // The name fills its room: ink near both of its ends.
  EXPECT_GT(inkInColumns(32, 64), 10);
  EXPECT_GT(inkInColumns(256 - 64, 256 - 32), 10);
}

TEST(PupCard, StatsLineSeparatesTheCountsWithAMiddleDot) {
  EXPECT_EQ(pupCardStatsLine(3, 5), "Treats Today: 3   \u00B7   Water Cups: 5");
  EXPECT_EQ(pupCardStatsLine(0, 12), "Treats Today: 0   \u00B7   Water Cups: 12");
}

class TextLineTest : public ::testing::Test {
 protected:
  TextLineTest() : pixels(64 * 64 * 4), surface(render::ImageSurface::overPixels(pixels, 64, 64)) {}
  std::vector<std::uint8_t> pixels;
  std::optional<render::ImageSurface> surface;
};

TEST_F(TextLineTest, HelveticaNeueFallsBackToItsMetricTwin) {
  render::Canvas canvas(*surface);
  const render::TextLine bold(canvas, "Tailwick", "HelveticaNeue-Bold", 16);
  const render::TextLine regular(canvas, "Tailwick", "HelveticaNeue", 16);
  const render::TextLine unknown(canvas, "Tailwick", "Comic", 16);
  if (bold.firstFontFamily() != "Nimbus Sans") GTEST_SKIP() << "URW base-35 fonts not installed";
  EXPECT_EQ(regular.firstFontFamily(), "Nimbus Sans");
  EXPECT_NE(unknown.firstFontFamily(), "");
  EXPECT_GT(bold.width(), regular.width());
  EXPECT_GT(regular.width(), 40);
}

TEST_F(TextLineTest, FitLineShrinksALineThenCutsItWithAnEllipsis) {
  render::Canvas canvas(*surface);
  constexpr std::string_view kFont = "HelveticaNeue-Bold";
  constexpr double kRoom = 200;
  const auto widthOf = [&](std::string_view text, double size) {
    return render::TextLine(canvas, text, kFont, size).width();
  };

  const render::FittedLine fits = render::fitLine(canvas, "Biscuit", kFont, 34, 20, kRoom);
  EXPECT_EQ(fits.text, "Biscuit");
  EXPECT_EQ(fits.size, 34);

  const std::string medium = "Biscuit Barkington";
  ASSERT_GT(widthOf(medium, 34), kRoom);
  ASSERT_LT(widthOf(medium, 20), kRoom);
  const render::FittedLine smaller = render::fitLine(canvas, medium, kFont, 34, 20, kRoom);
  EXPECT_EQ(smaller.text, medium);
  EXPECT_LT(smaller.size, 34);
  EXPECT_GT(smaller.size, 20);
  EXPECT_LE(widthOf(smaller.text, smaller.size), kRoom);
  EXPECT_GT(widthOf(smaller.text, smaller.size), kRoom * 0.9);

  const std::string longName = "Sir Reginald Barkington the Third of Waggleton Manor";
  const render::FittedLine cut = render::fitLine(canvas, longName, kFont, 34, 20, kRoom);
  EXPECT_EQ(cut.size, 20);
  ASSERT_TRUE(cut.text.ends_with("\u2026")) << cut.text;
  const std::string kept = cut.text.substr(0, cut.text.size() - 3);
  EXPECT_TRUE(longName.starts_with(kept)) << cut.text;
  EXPECT_FALSE(kept.ends_with(" ")) << cut.text;
  EXPECT_LE(widthOf(cut.text, 20), kRoom);
  // As many characters as fit: one more would not.
  const std::size_t next = longName.find_first_not_of(' ', kept.size());
  EXPECT_GT(widthOf(longName.substr(0, next + 1) + "\u2026", 20), kRoom) << cut.text;

  // An accent stays with its letter: e and a combining acute, many times over.
  std::string accents;
  for (int i = 0; i < 60; ++i) accents += "e\u0301";
  const render::FittedLine accented = render::fitLine(canvas, accents, kFont, 34, 20, kRoom);
  ASSERT_TRUE(accented.text.ends_with("\u2026"));
  EXPECT_EQ((accented.text.size() - 3) % 3, 0u) << accented.text;
  EXPECT_GT(accented.text.size(), 3u);

  // Room for not even one character: the ellipsis alone.
  EXPECT_EQ(render::fitLine(canvas, "Biscuit", kFont, 34, 20, 1).text, "\u2026");
}

TEST_F(TextLineTest, OtherScriptsFallBackToAnInstalledFontInsteadOfBoxes) {
  render::Canvas canvas(*surface);
  // Cyrillic, Greek and Hebrew are in the default sans-serif fonts.
  EXPECT_EQ(render::TextLine(canvas,
                             "\u0428\u0430\u0440\u0438\u043A \u0391\u03BB\u03C6\u03B1 "
                             "\u05D3\u05D1",
                             "HelveticaNeue-Bold", 34)
                .unknownGlyphs(),
            0);
  // A private-use character has no font: the count shows it.
  EXPECT_EQ(render::TextLine(canvas, "a\uE000b", "HelveticaNeue-Bold", 34).unknownGlyphs(), 1);
  // Bytes that are not UTF-8 are laid out as replacement characters, not refused.
  EXPECT_GT(render::TextLine(canvas, "ab\xFF\xFE", "HelveticaNeue", 16).width(), 0);
}

}  // namespace
}  // namespace tailwick
