#include "desktop/window_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tailwick::app {
namespace {

std::vector<std::uint8_t> bytesOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const std::uint8_t* data = cairo_image_surface_get_data(surface);
  return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                           cairo_image_surface_get_height(surface)};
}

PictureSetting setting() { return {windowLayout(128, true), 1, {0, 0}, std::nullopt}; }

TEST(ComposePicture, DrawsOnASpareOfTheRightSizeAsOnANewSurface) {
  PictureContent content;
  content.name = "Mochi";
  const CairoSurface fresh = composePicture(setting(), content);
  ASSERT_TRUE(fresh);

  // A spare with an earlier frame's pixels all over it comes back cleared and drawn alike.
  CairoSurface spare = composePicture(setting(), content);
  cairo_surface_flush(spare.get());
  std::memset(cairo_image_surface_get_data(spare.get()), 0x7F, bytesOf(spare.get()).size());
  cairo_surface_mark_dirty(spare.get());
  cairo_surface_t* const sparePointer = spare.get();
  const CairoSurface reused = composePicture(setting(), content, std::move(spare));
  EXPECT_EQ(reused.get(), sparePointer);
  EXPECT_EQ(bytesOf(reused.get()), bytesOf(fresh.get()));

  // A spare of another size is not used.
  CairoSurface small(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
  const CairoSurface other = composePicture(setting(), content, std::move(small));
  EXPECT_EQ(cairo_image_surface_get_width(other.get()), cairo_image_surface_get_width(fresh.get()));
}

TEST(ComposePicture, TheNameplateFollowsTheName) {
  PictureContent content;
  content.name = "Mochi";
  const std::vector<std::uint8_t> mochi = bytesOf(composePicture(setting(), content).get());
  content.name = "Rex";
  const std::vector<std::uint8_t> rex = bytesOf(composePicture(setting(), content).get());
  EXPECT_NE(mochi, rex);
  content.name = "Mochi";
  EXPECT_EQ(bytesOf(composePicture(setting(), content).get()), mochi);
  content.name.reset();
  const std::vector<std::uint8_t> none = bytesOf(composePicture(setting(), content).get());
  EXPECT_NE(none, mochi);
}

}  // namespace
}  // namespace tailwick::app
