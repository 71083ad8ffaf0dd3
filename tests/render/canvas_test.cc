// The cairo adapter: exact quadratics, capped corners, line styles, degenerate transforms,
// transparency groups, clipped layers and whole-pixel clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "canvas.h"
#include "path.h"

namespace tailwick::render {
namespace {

// quadTo() takes the end point first and the control point second. Each cubic control lies two
// thirds of the way from an end to the quadratic's control: from (0,0) towards (3,3) gives (2,2),
// and from (6,0) gives (4,2).
TEST(Path, StoresAQuadraticAsTheExactCubic) {
  const Path path = Path().moveTo({0, 0}).quadTo({6, 0}, {3, 3});
  ASSERT_EQ(path.elements().size(), 2u);
  const Path::Element& cubic = path.elements()[1];
  ASSERT_EQ(cubic.verb, Path::Verb::cubic);
  EXPECT_DOUBLE_EQ(cubic.points[0].x, 2);
  EXPECT_DOUBLE_EQ(cubic.points[0].y, 2);
  EXPECT_DOUBLE_EQ(cubic.points[1].x, 4);
  EXPECT_DOUBLE_EQ(cubic.points[1].y, 2);
  EXPECT_DOUBLE_EQ(cubic.points[2].x, 6);
  EXPECT_DOUBLE_EQ(cubic.points[2].y, 0);

  // The cubic's midpoint is the quadratic's: (1/4) P0 + (1/2) Q + (1/4) P2.
  const Path bent = Path().moveTo({1, 7}).quadTo({9, 2}, {-4, 11});
  // A cubic at its halfway parameter weighs its four points 1, 3, 3 and 1 eighths. Here both sides
  // come to (0.5, 7.75). The uneven points would expose swapped axes or swapped arguments, which
  // the symmetric curve above could hide.
  const Point p0{1, 7};
  const Point* c = bent.elements()[1].points;
  const double midX = (p0.x + 3 * c[0].x + 3 * c[1].x + c[2].x) / 8;
  const double midY = (p0.y + 3 * c[0].y + 3 * c[1].y + c[2].y) / 8;
  EXPECT_DOUBLE_EQ(midX, 0.25 * 1 + 0.5 * -4 + 0.25 * 9);
  EXPECT_DOUBLE_EQ(midY, 0.25 * 7 + 0.5 * 11 + 0.25 * 2);
}

// The shorter side sets the limit: 2.2 / 2 = 1.1, so the outline starts at x = 61.2 + 1.1 on the
// top edge.
TEST(Path, CapsACornerRadiusAtHalfTheShorterSide) {
  // A short tongue: 5.6 wide, 2.2 high, asked for radius 2.8, gets 1.1.
  const Path tongue = Path::roundedRect({61.2, 63.2, 5.6, 2.2}, 2.8);
  const Path::Element& start = tongue.elements()[0];
  EXPECT_DOUBLE_EQ(start.points[0].x, 61.2 + 1.1);
  EXPECT_DOUBLE_EQ(start.points[0].y, 63.2);
  // A Bezier curve stays within the hull of its control points, so keeping the points inside the
  // rectangle keeps the curves inside too. The 1e-9 absorbs rounding in sums such as 61.2 + 5.6.
  for (const Path::Element& element : tongue.elements()) {
    // A cubic carries three points and the other drawing verbs one. A close has no point to check,
    // so the loop leaves before reading one.
    for (int i = 0; i < (element.verb == Path::Verb::cubic ? 3 : 1); ++i) {
      if (element.verb == Path::Verb::close) break;
      EXPECT_GE(element.points[i].x, 61.2 - 1e-9);
      EXPECT_LE(element.points[i].x, 66.8 + 1e-9);
      EXPECT_GE(element.points[i].y, 63.2 - 1e-9);
      EXPECT_LE(element.points[i].y, 65.4 + 1e-9);
    }
  }
}

// One bad coordinate is enough: a NaN origin spreads into the points computed from it, and an
// infinite line end counts just as a NaN does.
TEST(Path, NotesCoordinatesThatAreNotNumbers) {
  EXPECT_TRUE(Path::ellipse({0, 0, 4, 4}).finite());
  EXPECT_FALSE(Path::ellipse({std::nan(""), 0, 4, 4}).finite());
  EXPECT_FALSE(Path().moveTo({0, 0}).lineTo({std::numeric_limits<double>::infinity(), 1}).finite());
}

// A small canvas over its own RGBA bytes.
class CanvasTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 32;

  // The surface draws straight into this vector, so the vector is declared first: it is built
  // before the surface and destroyed after it, and must not be resized in between.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kSide * kSide * 4);
  std::optional<ImageSurface> surface = ImageSurface::overPixels(pixels, kSide, kSide);

  // Ends the drawing and returns the canvas's pixels as RGBA bytes.
  std::vector<std::uint8_t> finish(std::optional<Canvas>& canvas) {
    // Order matters: the canvas ends first, then the flush completes pending drawing before the
    // bytes are read. Only the copy is converted, so pixels stays in the surface's own format and
    // a test can call this again, when the reset does nothing.
    canvas.reset();
    surface->flush();
    std::vector<std::uint8_t> copy = pixels;
    nativeToRGBA(copy);
    return copy;
  }

  // Samples one pixel, with y counted downwards from the top row: (8, 16) starts at byte (8 + 16 *
  // 32) * 4 = 2080. Colours come back premultiplied by alpha.
  std::array<int, 4> finish(std::optional<Canvas>& canvas, int x, int y) {
    const std::vector<std::uint8_t> copy = finish(canvas);
    const std::size_t at = static_cast<std::size_t>((x + y * kSide) * 4);
    return {copy[at], copy[at + 1], copy[at + 2], copy[at + 3]};
  }
};

constexpr PlatformColor kRed{1, 0, 0, 1};
constexpr PlatformColor kBlue{0, 0, 1, 1};

TEST_F(CanvasTest, RoundCapsReachBeyondTheEndsAndButtCapsDoNot) {
  ASSERT_TRUE(surface);
  for (const auto& [style, covered] :
       {std::pair{LineStyle::round, true}, std::pair{LineStyle::surfaceDefault, false}}) {
    // Both rounds share one buffer, so the round-capped line must be wiped or its cap would still
    // be there for the butt-capped round.
    std::fill(pixels.begin(), pixels.end(), 0);
    std::optional<Canvas> canvas(std::in_place, *surface);
    // Width 6 gives a cap of radius 3 around (10, 16). The far corner of pixel (8, 16) is about
    // 2.2 away, so the round cap covers it fully, while a butt cap stops at x = 10.
    canvas->stroke(Path::segment({10, 16}, {20, 16}), kRed, 6, style);
    // One pixel left of the segment's start, inside the round cap's half disc.
    const std::array<int, 4> pixel = finish(canvas, 8, 16);
    EXPECT_EQ(pixel[3] > 200, covered) << "alpha " << pixel[3];
  }
}

TEST_F(CanvasTest, ADegenerateTransformDrawsNothingUntilItsStateEnds) {
  ASSERT_TRUE(surface);
  std::optional<Canvas> canvas(std::in_place, *surface);
  {
    // The inner braces end the saved state before finish() destroys the canvas it refers to. The
    // tests below scope their groups and layers the same way.
    SavedState saved(*canvas);
    // A zero scale has no inverse. Cairo answers such a matrix with an error that sticks to its
    // context, so the canvas has to hold the transform back for the later blue square to appear.
    canvas->scale(0, 1);
    canvas->fill(Path::rect({0, 0, 32, 32}), kRed);
    // A second bad transform on top of the first must neither revive drawing nor outlast the saved
    // state.
    canvas->translate(std::nan(""), 0);
    canvas->fill(Path::rect({0, 0, 32, 32}), kRed);
  }
  canvas->fill(Path::rect({0, 0, 8, 8}), kBlue);
  EXPECT_EQ(finish(canvas, 4, 4), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(finish(canvas, 20, 20), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(CanvasTest, ATransparencyGroupFadesItsShapesTogether) {
  ASSERT_TRUE(surface);
  std::optional<Canvas> canvas(std::in_place, *surface);
  {
    // Fading each shape separately would leave a quarter of the red under the blue, about 64, and
    // raise alpha to about 191. The group draws both at full strength and applies 0.5 once to the
    // result.
    TransparencyGroup group(*canvas, 0.5);
    canvas->fill(Path::rect({0, 0, 20, 20}), kRed);
    canvas->fill(Path::rect({10, 10, 20, 20}), kBlue);
  }
  // Where the two overlap only the blue shows, at half strength: no red through it.
  const std::array<int, 4> overlap = finish(canvas, 15, 15);
  EXPECT_EQ(overlap[0], 0);
  EXPECT_NEAR(overlap[2], 128, 1);
  EXPECT_NEAR(overlap[3], 128, 1);
  const std::array<int, 4> redOnly = finish(canvas, 5, 5);
  EXPECT_NEAR(redOnly[0], 128, 1);
  EXPECT_NEAR(redOnly[3], 128, 1);
}

TEST_F(CanvasTest, ClipsToAPathUntilItsStateEnds) {
  ASSERT_TRUE(surface);
  std::optional<Canvas> canvas(std::in_place, *surface);
  {
    SavedState saved(*canvas);
    canvas->clip(Path::rect({0, 0, 16, 32}));
    // The red is asked for across the full width, so its absence at (24, 8) is the clip's doing.
    // The blue at (24, 24) then shows that the clip went with the saved state.
    canvas->fill(Path::rect({0, 0, 32, 16}), kRed);
  }
  canvas->fill(Path::rect({0, 16, 32, 16}), kBlue);
  EXPECT_EQ(finish(canvas, 8, 8), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(finish(canvas, 24, 8), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(finish(canvas, 24, 24), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST_F(CanvasTest, AClippedLayerLandsInsideItsPathUnderTheTransformItWasMadeWith) {
  ASSERT_TRUE(surface);
  std::optional<Canvas> canvas(std::in_place, *surface);
  canvas->translate(4, 0);
  {
    // Under the shift of 4 the layer covers x from 4 to 16. Had its path followed the later shift
    // of 10, it would cover 14 to 26 and leave the sample at x = 10 empty.
    ClippedLayer layer(*canvas, Path::rect({0, 0, 12, 32}));
    canvas->translate(10, 0);  // moves what is drawn, not the layer's path
    canvas->fill(Path::rect({-20, 0, 40, 16}), kRed);
    // Half-transparent paint has to come out of the layer at the same strength, about 128;
    // compositing it twice would make it denser.
    canvas->fill(Path::rect({-20, 16, 40, 16}), PlatformColor{0, 0, 1, 0.5});
  }
  // With only the shift of 4 left this lands on x from 20 to 24. If the layer's inner shift leaked
  // out, it would start at 30 and miss the sample at x = 22.
  canvas->fill(Path::rect({16, 0, 4, 32}), kBlue);
  EXPECT_EQ(finish(canvas, 10, 8), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(finish(canvas, 2, 8), (std::array<int, 4>{0, 0, 0, 0}));
  const std::array<int, 4> faint = finish(canvas, 10, 24);
  EXPECT_NEAR(faint[2], 128, 1);
  EXPECT_NEAR(faint[3], 128, 1);
  EXPECT_EQ(finish(canvas, 22, 24), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(finish(canvas, 26, 8), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(CanvasTest, AClippedLayerOverAPathThatCannotBeDrawnDrawsNothingUntilItEnds) {
  ASSERT_TRUE(surface);
  std::optional<Canvas> canvas(std::in_place, *surface);
  {
    // The NaN width leaves no usable clip. Dropping the clip alone would let the red flood the
    // canvas, so the layer has to swallow its drawing instead.
    ClippedLayer layer(*canvas, Path::rect({0, 0, std::nan(""), 8}));
    canvas->fill(Path::rect({0, 0, 32, 32}), kRed);
  }
  canvas->fill(Path::rect({0, 0, 8, 8}), kBlue);
  EXPECT_EQ(finish(canvas, 4, 4), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(finish(canvas, 20, 20), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(CanvasTest, ClippingAroundTurnedBoundsKeepsTheirWholePixelBox) {
  ASSERT_TRUE(surface);
  std::optional<Canvas> canvas(std::in_place, *surface);
  {
    SavedState saved(*canvas);
    canvas->translate(16, 16);
    canvas->rotate(std::numbers::pi / 4);
    // A 8 x 8 square turned by 45 degrees about the centre: its box is 16 x 16 plus a margin.
    canvas->clipAround({-4, -4, 8, 8});
    // Turning back makes the red rectangle cover the whole surface, so only the clip limits what
    // shows. The clip keeps the place it had when it was set.
    canvas->rotate(-std::numbers::pi / 4);
    canvas->fill(Path::rect({-16, -16, 32, 32}), kRed);
  }
  // A corner of the box lies outside the turned square yet is kept; beyond the margin is not.
  EXPECT_EQ(finish(canvas, 9, 9), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(finish(canvas, 5, 16), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(finish(canvas, 26, 16), (std::array<int, 4>{0, 0, 0, 0}));
  // finish() has already destroyed the canvas, so a new one is made on the same surface. The blue
  // corner shows that the clip did not stay behind on the surface.
  canvas.emplace(*surface);
  canvas->fill(Path::rect({0, 0, 4, 4}), kBlue);
  EXPECT_EQ(finish(canvas, 2, 2), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST_F(CanvasTest, FastSamplingLandsEdgesWhereFineSamplingDoes) {
  ASSERT_TRUE(surface);
  struct Coverage {
    double area = 0, centreX = 0, centreY = 0;
    int partial = 0;  // pixels neither empty nor full
  };
  // Draws the same scene with either sampling and reduces it to total coverage, its centre of mass
  // and the number of edge pixels. Off-grid coordinates make the edges cut through pixels, where
  // the two samplings can differ.
  const auto draw = [&](EdgeSampling edges) {
    std::fill(pixels.begin(), pixels.end(), 0);
    std::optional<Canvas> canvas(std::in_place, *surface, edges);
    canvas->fill(Path::ellipse({6.1, 6.9, 18.6, 18.6}), kRed);
    canvas->stroke(Path::segment({3.3, 28.4}, {28.6, 27.2}), kBlue, 1.7);
    const std::vector<std::uint8_t> copy = finish(canvas);
    Coverage coverage;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const int alpha = copy[static_cast<std::size_t>((x + y * kSide) * 4 + 3)];
        coverage.area += alpha / 255.0;
        // Pixel centres weighted by alpha; dividing by the area after the loops gives the centre
        // of mass, which moves by a fraction of a pixel if the edges do.
        coverage.centreX += (x + 0.5) * alpha / 255.0;
        coverage.centreY += (y + 0.5) * alpha / 255.0;
        coverage.partial += alpha > 0 && alpha < 255;
      }
    }
    coverage.centreX /= coverage.area;
    coverage.centreY /= coverage.area;
    return coverage;
  };
  const Coverage fine = draw(EdgeSampling::fine);
  const Coverage fast = draw(EdgeSampling::fast);
  EXPECT_NEAR(fast.area, fine.area, fine.area * 0.01);
  // Left uncorrected, fast sampling would put the shapes a fifth of a pixel to the left.
  EXPECT_NEAR(fast.centreX, fine.centreX, 0.05);
  EXPECT_NEAR(fast.centreY, fine.centreY, 0.05);
  // Area and centre could both match with hard edges, so this count makes sure that partly covered
  // pixels remain.
  EXPECT_GT(fast.partial, 60);  // still anti-aliased all round
}

// 16 x 16 pixels need exactly the 1024 bytes given, while 17 x 16 would need 1088.
TEST(ImageSurface, RefusesSidesItWillNotAllocateAndShortMemory) {
  std::vector<std::uint8_t> pixels(16 * 16 * 4);
  EXPECT_TRUE(ImageSurface::overPixels(pixels, 16, 16));
  EXPECT_FALSE(ImageSurface::overPixels(pixels, 17, 16));
  EXPECT_FALSE(ImageSurface::overPixels(pixels, 0, 16));
  EXPECT_FALSE(ImageSurface::overPixels(pixels, kMaxSurfaceSide + 1, 1));
}

// Distinct channel values reveal a swap that is not undone. A round trip cannot show which order
// the native format uses; the next test pins that down.
TEST(NativePixels, ConvertToRGBAAndBack) {
  std::vector<std::uint8_t> pixels = {10, 20, 30, 40, 255, 0, 128, 255};
  const std::vector<std::uint8_t> original = pixels;
  rgbaToNative(pixels);
  nativeToRGBA(pixels);
  EXPECT_EQ(pixels, original);
}

TEST(NativePixels, ConvertEveryWordOfALongBufferAndItsTail) {
  // 37 words: whole blocks of the conversion and a few words after them.
  std::vector<std::uint8_t> pixels;
  // The bytes run from 0 to 147 without repeating, so a channel or word that ends up in the wrong
  // place cannot match by chance.
  for (int word = 0; word < 37; ++word) {
    for (int byte = 0; byte < 4; ++byte)
      pixels.push_back(static_cast<std::uint8_t>(word * 4 + byte));
  }
  pixels.push_back(200);  // a partial word at the end stays as it is
  std::vector<std::uint8_t> expected = pixels;
  rgbaToNative(expected);
  nativeToRGBA(expected);
  ASSERT_EQ(expected, pixels);
  std::vector<std::uint8_t> converted = pixels;
  nativeToRGBA(converted);
  // Stops at the last whole word: the one at byte 144 is checked, and the lone byte at 148 is left
  // for the final check.
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    SCOPED_TRACE(at / 4);
    std::uint32_t word;  // alpha, red, green, blue from the top byte down
    // Reading the word in the machine's own byte order keeps the check independent of endianness.
    // On a little-endian machine bytes 0, 1, 2, 3 form 0x03020100, which must convert to 2, 1, 0,
    // 3.
    std::memcpy(&word, &pixels[at], sizeof word);
    EXPECT_EQ(converted[at], (word >> 16) & 0xFF);
    EXPECT_EQ(converted[at + 1], (word >> 8) & 0xFF);
    EXPECT_EQ(converted[at + 2], word & 0xFF);
    EXPECT_EQ(converted[at + 3], word >> 24);
  }
  EXPECT_EQ(converted.back(), 200);
}

}  // namespace
}  // namespace tailwick::render
