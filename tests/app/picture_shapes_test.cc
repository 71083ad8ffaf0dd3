/*
 * Checks that shapePicture, which yields the bounding silhouette, the optional input silhouette
 * and the flattened pixels in one call, agrees with silhouetteOf and flattenForShape called one
 * after another. The pictures come from three sources: random pixels, pixels placed by hand at the
 * edges, and a composed window picture. Each goes through expectSameAsSeparateWalks, which repeats
 * the comparison for the whole picture and for its drawn part. Flattening writes into the surface,
 * so the calls under comparison work on copies of their own.
 */
#include "desktop/picture_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "desktop/window_picture.h"
#include "surface_bytes.h"

namespace tailwick::app {
namespace {

// Copies the raw rows in one block, which holds only for an ARGB32 source whose stride is the one
// cairo picks for that width. Cairo needs the flush before its pixels are touched directly and the
// dirty mark after.
CairoSurface copyOf(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  CairoSurface copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_surface_flush(surface);
  cairo_surface_flush(copy.get());
  const std::vector<std::uint8_t> bytes = bytesOf(surface);
  std::memcpy(cairo_image_surface_get_data(copy.get()), bytes.data(), bytes.size());
  cairo_surface_mark_dirty(copy.get());
  return copy;
}

Silhouette silhouetteOfSurface(cairo_surface_t* surface, int scale, std::uint8_t threshold) {
  const std::vector<std::uint8_t> bytes = bytesOf(surface);
  return silhouetteOf(bytes, cairo_image_surface_get_stride(surface),
                      cairo_image_surface_get_width(surface),
                      cairo_image_surface_get_height(surface), scale, threshold);
}

void expectSameAsSeparateWalks(cairo_surface_t* picture, int scale,
                               const std::optional<Rect>& drawn) {
  // scatteredPicture uses alphas right at and just below both 96 and 128, so a threshold handled
  // differently by one shows up as a different silhouette.
  constexpr std::uint8_t kInput = 96;
  for (const std::uint8_t bounding : {std::uint8_t{1}, std::uint8_t{128}}) {
    for (const bool flatten : {false, true}) {
      SCOPED_TRACE("bounding alpha " + std::to_string(bounding) + (flatten ? ", flattened" : ""));
      const Silhouette expectedInput = silhouetteOfSurface(picture, scale, kInput);
      const Silhouette expectedBounding = silhouetteOfSurface(picture, scale, bounding);
      // What the pixels must be afterwards: flattened by the bounding silhouette, never by the
      // input one, or left byte for byte as they were when `flatten` is off.
      const CairoSurface expectedPicture = copyOf(picture);
      if (flatten) flattenForShape(expectedPicture.get(), expectedBounding, scale);

      const CairoSurface withInput = copyOf(picture);
      const PictureShapes shapes =
          shapePicture(withInput.get(), scale, {bounding, kInput, flatten, drawn});
      EXPECT_EQ(shapes.bounding, expectedBounding);
      ASSERT_TRUE(shapes.input);
      EXPECT_EQ(*shapes.input, expectedInput);
      EXPECT_EQ(bytesOf(withInput.get()), bytesOf(expectedPicture.get()));

      // The same request without an input threshold. Leaving it out must change neither the
      // bounding silhouette nor the pixels, and must give no input silhouette.
      const CairoSurface withoutInput = copyOf(picture);
      const PictureShapes alone =
          shapePicture(withoutInput.get(), scale, {bounding, {}, flatten, drawn});
      EXPECT_EQ(alone.bounding, expectedBounding);
      EXPECT_FALSE(alone.input);
      EXPECT_EQ(bytesOf(withoutInput.get()), bytesOf(expectedPicture.get()));
    }
  }
}

// The smallest rectangle holding every pixel that is not blank.
Rect inkOf(cairo_surface_t* surface) {
  const std::vector<std::uint8_t> bytes = bytesOf(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The bounds start inside out, so a blank picture leaves `left` at the width and `right` at 0
  // and gives an empty rectangle. A single pixel at (4, 2) gives {4, 2, 1, 1}, since right and
  // bottom lie one past the pixel.
  int left = cairo_image_surface_get_width(surface), top = cairo_image_surface_get_height(surface);
  int right = 0, bottom = 0;
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
      std::uint32_t word;
      std::memcpy(&word, bytes.data() + static_cast<std::size_t>(y) * stride + x * 4, 4);
      if (word == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  return left < right ? Rect{left, top, right - left, bottom - top} : Rect{};
}

// Checks shapePicture against the separate walks: each silhouette alone, then the flattening for
// the bounding one, on copies of `picture`; looking at the whole picture, and only at the part
// holding what is drawn.
void expectSameAsSeparateWalks(cairo_surface_t* picture, int scale) {
  const Rect ink = inkOf(picture);
  for (const std::optional<Rect>& drawn : {std::optional<Rect>(), std::optional<Rect>(ink)}) {
    SCOPED_TRACE(drawn ? "the drawn part" : "the whole picture");
    expectSameAsSeparateWalks(picture, scale, drawn);
  }
}

// A picture of premultiplied words, mostly blank: `blankShare` of its pixels are blank, the others
// of any alpha (faint, half and full ones among them), in blank and drawn bands of rows.
CairoSurface scatteredPicture(int width, int height, unsigned seed, double blankShare) {
  CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_surface_flush(surface.get());
  std::uint8_t* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  // The seed is fixed by the caller, so a failing picture can be made again.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> share(0, 1);
  const std::uint32_t alphas[] = {1, 16, 95, 96, 127, 128, 200, 255, 255, 255};
  for (int y = 0; y < height; ++y) {
    // Rows 3, 10, 17 and so on stay blank whatever the share, which puts empty rows between drawn
    // ones.
    const bool blankRow = y % 7 == 3;
    for (int x = 0; x < width; ++x) {
      std::uint32_t word = 0;
      // The random share lies in [0, 1), so a blank share of 1 draws nothing and a share of 0
      // fills each row outside the blank bands.
      if (!blankRow && share(random) >= blankShare) {
        const std::uint32_t alpha = alphas[random() % std::size(alphas)];
        word = alpha << 24;
        // A premultiplied colour may not exceed its alpha, so each channel is taken from 0 to
        // alpha: with alpha 16, from 0 to 16.
        for (int shift = 0; shift < 24; shift += 8) word |= (random() % (alpha + 1)) << shift;
      }
      std::memcpy(data + static_cast<std::size_t>(y) * stride + x * 4, &word, 4);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

TEST(ShapePicture, GivesWhatTheSeparateWalksGiveOnScatteredPictures) {
  const struct {
    // Several sizes are not multiples of their scale, such as 9 x 7 at scale 2, so some pixels lie
    // beyond the last whole point.
    int width, height, scale;
    double blankShare;
  } cases[] = {
      {1, 1, 1, 0},   {7, 5, 1, 0.5}, {16, 9, 1, 0.8},  {33, 21, 1, 0.95},
      {8, 8, 2, 0.5}, {9, 7, 2, 0.7}, {17, 13, 3, 0.6}, {40, 31, 2, 0.9},
      {5, 9, 3, 0.2}, {2, 1, 2, 0},   {30, 30, 1, 1},   {31, 17, 2, 0},
  };
  unsigned seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at scale " +
                 std::to_string(c.scale) + ", blank share " + std::to_string(c.blankShare));
    const CairoSurface picture = scatteredPicture(c.width, c.height, seed++, c.blankShare);
    expectSameAsSeparateWalks(picture.get(), c.scale);
  }
}

TEST(ShapePicture, GivesWhatTheSeparateWalksGiveAtThePictureEdges) {
  // Pixels only past the last whole point (right column, bottom row), only in the first or last
  // column, and a row drawn only in its last pixel.
  const struct {
    const char* name;
    int width, height, scale;
    // Pixel positions, not points. At 5 x 5 and scale 2, two whole points cover pixels 0 to 3, so
    // column 4 and row 4 are left over.
    std::vector<std::pair<int, int>> drawn;
  } cases[] = {
      {"past the last whole point", 5, 5, 2, {{4, 0}, {4, 2}, {0, 4}, {3, 4}}},
      {"first and last columns", 9, 4, 1, {{0, 0}, {8, 1}, {0, 3}, {8, 3}}},
      {"last pixel of odd rows", 7, 6, 3, {{6, 0}, {5, 1}, {2, 2}, {6, 5}}},
      {"an island off the points' grid", 21, 15, 2, {{7, 5}, {8, 6}, {12, 9}, {9, 8}, {7, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height));
    cairo_surface_flush(picture.get());
    std::uint8_t* data = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    // Goes through 40, 120, 104, 56 and 168, so that pixels fall below, between and above the
    // thresholds of 96 and 128.
    std::uint32_t alpha = 40;
    for (const auto& [x, y] : c.drawn) {
      const std::uint32_t word = alpha << 24 | alpha / 2;
      std::memcpy(data + static_cast<std::size_t>(y) * stride + x * 4, &word, 4);
      alpha = alpha * 3 % 256;
    }
    cairo_surface_mark_dirty(picture.get());
    expectSameAsSeparateWalks(picture.get(), c.scale);
  }
}

// A dog-like shape as the renderer gives it: premultiplied RGBA bytes with soft edges.
RenderedDog softDog(int side) {
  CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
  CairoContext cr(cairo_create(surface.get()));
  // The drawing below is in units of a 128 x 128 square, whatever the side in pixels.
  cairo_scale(cr.get(), side / 128.0, side / 128.0);
  cairo_set_source_rgba(cr.get(), 0.8, 0.5, 0.2, 1);
  cairo_arc(cr.get(), 64, 52, 30, 0, 2 * M_PI);
  cairo_fill(cr.get());
  cairo_set_source_rgba(cr.get(), 0.3, 0.2, 0.1, 0.35);  // a ground shadow
  // Squashes the next circle into a flat ellipse: its centre at 460 lands at y 115, and its radius
  // of 40 becomes 10 in height. Its alpha of 0.35 is about 89, above a bounding alpha of 1 but
  // under the input threshold of 96, so the two silhouettes differ there.
  cairo_scale(cr.get(), 1, 0.25);
  cairo_arc(cr.get(), 64, 460, 40, 0, 2 * M_PI);
  cairo_fill(cr.get());
  cr.reset();
  RenderedDog dog;
  const std::vector<std::uint8_t> native = bytesOf(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      std::uint32_t word;
      std::memcpy(&word, native.data() + static_cast<std::size_t>(y) * stride + x * 4, 4);
      // Takes the native ARGB word apart into R, G, B, A order without undoing the
      // premultiplication: 0xFF804020 becomes 80, 40, 20, FF.
      dog.rgba.insert(dog.rgba.end(),
                      {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                       static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24)});
    }
  }
  return dog;
}

TEST(ShapePicture, GivesWhatTheSeparateWalksGiveOnAWindowPicture) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const RenderedDog dog = softDog(128 * scale);
    PictureContent content;
    // The content holds a pointer to `dog`, which must stay alive until the picture is composed.
    content.dog = &dog;
    content.dogPixels = 128 * scale;
    content.springX = 3.4;
    content.springY = -2;
    content.bubble = BubbleText{"Build passed, all tests green", ""};
    content.name = "Mochi";
    const CairoSurface picture = composePicture(
        {windowLayout(128, true), scale, {0, 0}, std::nullopt, std::nullopt}, content);
    ASSERT_TRUE(picture);
    expectSameAsSeparateWalks(picture.get(), scale);
  }
}

}  // namespace
}  // namespace tailwick::app
