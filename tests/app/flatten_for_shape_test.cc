#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "desktop/cairo_handles.h"
#include "desktop/picture_shapes.h"
#include "desktop/silhouette.h"

namespace tailwick::app {
namespace {

// A cairo picture of native words, filled and read back word by word.
struct Picture {
  CairoSurface surface;
  int width;
  int height;

  Picture(int w, int h, const std::vector<std::uint32_t>& words)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), width(w), height(h) {
    cairo_surface_flush(surface.get());
    for (int y = 0; y < h; ++y) {
      std::memcpy(row(y), &words[static_cast<std::size_t>(y) * w], static_cast<std::size_t>(w) * 4);
    }
    cairo_surface_mark_dirty(surface.get());
  }
  std::uint8_t* row(int y) const {
    return cairo_image_surface_get_data(surface.get()) +
           static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface.get());
  }
  std::uint32_t at(int x, int y) const {
    std::uint32_t word;
    std::memcpy(&word, row(y) + x * 4, 4);
    return word;
  }
  Silhouette silhouette(int scale) const {
    const std::span<const std::uint8_t> bytes(
        row(0), static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) * height);
    return silhouetteOf(bytes, cairo_image_surface_get_stride(surface.get()), width, height, scale,
                        128);
  }
};

constexpr std::uint32_t kRed = 0xFFC03020;
constexpr std::uint32_t kHalfRed = 0x80601008;  // kRed at alpha 128, premultiplied
constexpr std::uint32_t kFaint = 0x10080201;

TEST(FlattenForShape, CoveredPixelsTurnOpaqueAndTheRestTransparent) {
  const Picture picture(4, 3,
                        {
                            kRed, kHalfRed, kFaint, 0,  //
                            0, 0, 0, kFaint,            // a row between the bands
                            kFaint, kRed, 0, kRed,      //
                        });
  flattenForShape(picture.surface.get(), picture.silhouette(1), 1);
  const std::vector<std::uint32_t> expected = {
      kRed, 0xFFBF2010, 0, 0,  // half red un-premultiplied, rounded
      0,    0,          0, 0,  //
      0,    kRed,       0, kRed,
  };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(picture.at(x, y), expected[static_cast<std::size_t>(y) * 4 + x])
          << "at " << x << "," << y;
    }
  }
}

TEST(FlattenForShape, FaintPixelsOfACoveredPointTakeItsStrongestColour) {
  // Two points of 2 x 2 pixels and a column past the last whole point.
  const Picture picture(5, 2,
                        {
                            kFaint,
                            kRed,
                            kFaint,
                            kFaint,
                            kRed,  //
                            kFaint,
                            kFaint,
                            0,
                            kFaint,
                            kRed,
                        });
  flattenForShape(picture.surface.get(), picture.silhouette(2), 2);
  const std::vector<std::uint32_t> expected = {
      kRed, kRed, 0, 0, 0,  //
      kRed, kRed, 0, 0, 0,
  };
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(picture.at(x, y), expected[static_cast<std::size_t>(y) * 5 + x])
          << "at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tailwick::app
