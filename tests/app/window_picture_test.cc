#include "desktop/window_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "desktop/picture_shapes.h"
#include "surface_bytes.h"

namespace tailwick::app {
namespace {

PictureSetting setting(int scale = 1) {
  return {windowLayout(128, true), scale, {0, 0}, std::nullopt, std::nullopt};
}

// A picture's pixels as cairo keeps them: premultiplied ARGB32 words.
struct Pixels {
  explicit Pixels(cairo_surface_t* surface)
      : width(cairo_image_surface_get_width(surface)),
        height(cairo_image_surface_get_height(surface)) {
    const std::vector<std::uint8_t> bytes = bytesOf(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, bytes.data() + static_cast<std::size_t>(y) * stride + x * 4, 4);
        words.push_back(word);
      }
    }
  }
  std::uint32_t at(int x, int y) const { return words[static_cast<std::size_t>(y) * width + x]; }
  // The first drawn pixel's row down column x, or -1.
  int firstDrawnRow(int x) const {
    for (int y = 0; y < height; ++y) {
      if (at(x, y) != 0) return y;
    }
    return -1;
  }
  int width, height;
  std::vector<std::uint32_t> words;
};

// An opaque colour as cairo stores it.
std::uint32_t opaqueWord(int red, int green, int blue) {
  return 0xFF000000u | static_cast<std::uint32_t>(red) << 16 |
         static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
}

int channel(std::uint32_t word, int shift) { return static_cast<int>(word >> shift & 0xFF); }

// The picture of a bubble alone (no dog, no nameplate), asking or not.
CairoSurface bubblePicture(const std::string& text, bool asks,
                           std::optional<PlatformColor> accent = std::nullopt, int scale = 1) {
  PictureContent content;
  content.bubble = BubbleText{text, ""};
  content.bubbleAsks = asks;
  content.accent = accent;
  return composePicture(setting(scale), content);
}

TEST(ComposePicture, DrawsOnASpareOfTheRightSizeAsOnANewSurface) {
  PictureContent content;
  content.name = "Mochi";
  const CairoSurface fresh = composePicture(setting(), content);
  ASSERT_TRUE(fresh);

  // A spare with an earlier frame's pixels all over where it was drawn comes back cleared and
  // drawn alike.
  CairoSurface spare = composePicture(setting(), content);
  const Rect drawn = drawnArea(spare.get());
  ASSERT_GT(drawn.width * drawn.height, 0);
  cairo_surface_flush(spare.get());
  for (int y = drawn.y; y < drawn.bottom(); ++y) {
    std::memset(cairo_image_surface_get_data(spare.get()) +
                    static_cast<std::size_t>(y) * cairo_image_surface_get_stride(spare.get()) +
                    static_cast<std::size_t>(drawn.x) * 4,
                0x7F, static_cast<std::size_t>(drawn.width) * 4);
  }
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

// A dog of `side` pixels as the renderer gives it: premultiplied RGBA bytes, a soft-edged disc
// of `radius` sides around a point a little right of and below the middle (it fills the buffer
// edge to edge at 0.5).
RenderedDog discDog(int side, double radius) {
  CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
  CairoContext cr(cairo_create(surface.get()));
  cairo_set_source_rgba(cr.get(), 0.2, 0.6, 0.9, 0.9);
  const double shift = (0.5 - radius) / 2;
  cairo_arc(cr.get(), side * (0.5 + shift), side * (0.5 + shift), side * radius, 0, 2 * M_PI);
  cairo_fill(cr.get());
  cr.reset();
  const Pixels pixels(surface.get());
  RenderedDog dog;
  for (const std::uint32_t word : pixels.words) {
    dog.rgba.insert(dog.rgba.end(),
                    {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                     static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24)});
  }
  return dog;
}

// Frames one after another, each drawn on the picture shown two frames before (as the window
// hands pictures back), some flattened for a window without a compositor as the pet does.
TEST(ComposePicture, ASpareIsClearedOfEverythingItShowedBefore) {
  const struct Frame {
    int scale;
    double springX, springY;
    bool name, bubble, dog, flattened;
  } frames[] = {
      {1, 0, 0, true, false, true, false},    {1, 3.4, -2, false, false, true, false},
      {1, -90, 0, true, true, true, true},    {1, 0, 40, false, false, true, false},
      {1, 0, 0, false, false, false, false},  {1, 2, 2, true, false, true, true},
      {1, 0, 0, false, true, false, false},   {1, -1, 1, false, false, true, true},
      {2, 1.3, 0.6, true, false, true, true}, {2, 0, 0, false, false, true, false},
      {2, 0, 0, true, true, true, false},     {2, 5, 5, false, false, true, true},
      {2, 0, 0, false, false, false, false},
  };
  CairoSurface spares[2];
  int step = 0;
  for (const Frame& frame : frames) {
    SCOPED_TRACE("frame " + std::to_string(step));
    const RenderedDog dog = discDog(128 * frame.scale, step % 3 == 0 ? 0.5 : 0.3);
    PictureContent content;
    if (frame.dog) content.dog = &dog;
    content.dogPixels = 128 * frame.scale;
    content.springX = frame.springX;
    content.springY = frame.springY;
    if (frame.name) content.name = "Mochi";
    if (frame.bubble) content.bubble = BubbleText{"Tests passed", ""};
    CairoSurface& spare = spares[step++ % 2];
    const CairoSurface fresh = composePicture(setting(frame.scale), content);
    CairoSurface reused = composePicture(setting(frame.scale), content, std::move(spare));
    ASSERT_TRUE(reused);
    EXPECT_EQ(bytesOf(reused.get()), bytesOf(fresh.get()));

    // Nothing lies outside the area it was drawn on, flattened or not.
    if (frame.flattened) {
      shapePicture(reused.get(), frame.scale, {128, std::nullopt, true, drawnArea(reused.get())});
    }
    const Pixels pixels(reused.get());
    const Rect drawn = drawnArea(reused.get());
    EXPECT_EQ(drawn.x % frame.scale + drawn.y % frame.scale + drawn.width % frame.scale +
                  drawn.height % frame.scale,
              0);
    int outside = 0;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        const bool in = x >= drawn.x && x < drawn.right() && y >= drawn.y && y < drawn.bottom();
        outside += !in && pixels.at(x, y) != 0;
      }
    }
    EXPECT_EQ(outside, 0);
    spare = std::move(reused);
  }
}

// A dog peeking from behind the bottom of its work area: the rows below the edge stay blank, at
// every scale, and what is above it is drawn as without the clip.
TEST(ComposePicture, NothingShowsOutsideTheClip) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const RenderedDog dog = discDog(128 * scale, 0.5);
    PictureContent content;
    content.dog = &dog;
    content.dogPixels = 128 * scale;
    content.bubble = BubbleText{"Woof! Done!", ""};
    const CairoSurface whole = composePicture(setting(scale), content);
    PictureSetting clipped = setting(scale);
    clipped.clip = Rect{-100, -50, 1000, 200};  // the edge 200 points down the window
    const CairoSurface cut = composePicture(clipped, content);
    ASSERT_TRUE(whole && cut);
    const Pixels all(whole.get()), kept(cut.get());
    int below = 0, belowWithout = 0, differs = 0;
    for (int y = 0; y < kept.height; ++y) {
      for (int x = 0; x < kept.width; ++x) {
        if (y >= 150 * scale) {
          below += kept.at(x, y) != 0;
          belowWithout += all.at(x, y) != 0;
        } else {
          differs += kept.at(x, y) != all.at(x, y);
        }
      }
    }
    EXPECT_EQ(below, 0);
    EXPECT_GT(belowWithout, 1000 * scale * scale);
    EXPECT_EQ(differs, 0);
    EXPECT_LE(drawnArea(cut.get()).bottom(), 150 * scale);
  }
}

TEST(ComposePicture, APictureItDidNotMakeIsTakenAsDrawnAllOver) {
  const CairoSurface foreign(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 20));
  EXPECT_EQ(drawnArea(foreign.get()), (Rect{0, 0, 30, 20}));
  const CairoSurface empty = composePicture(setting(), PictureContent{});
  EXPECT_EQ(drawnArea(empty.get()).width * drawnArea(empty.get()).height, 0);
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

TEST(ComposePicture, AnAskingBubbleIsOutlinedInTheAccent) {
  const struct {
    const char* name;
    std::optional<PlatformColor> accent;
    int scale;
    std::uint32_t edge;
  } cases[] = {
      {"the collar's usual red", std::nullopt, 1, opaqueWord(217, 72, 59)},
      {"a given blue", PlatformColor{0.2, 0.4, 0.8, 1}, 1, opaqueWord(0x33, 0x66, 0xCC)},
      {"a given blue at scale 2", PlatformColor{0.2, 0.4, 0.8, 1}, 2, opaqueWord(0x33, 0x66, 0xCC)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Pixels asking(bubblePicture("Allow Bash?", true, c.accent, c.scale).get());
    const Pixels plain(bubblePicture("Allow Bash?", false, c.accent, c.scale).get());
    EXPECT_NE(asking.words, plain.words);
    // The top edge over the middle: two points of the accent, where a plain bubble has its ink.
    const int middle = asking.width / 2;
    const int top = asking.firstDrawnRow(middle);
    ASSERT_GE(top, 0);
    for (int row = 0; row < 2 * c.scale; ++row) {
      EXPECT_EQ(asking.at(middle, top + row), c.edge) << "row " << row;
    }
    EXPECT_NE(asking.at(middle, top + 2 * c.scale), c.edge);
    EXPECT_NE(plain.at(middle, plain.firstDrawnRow(middle)), c.edge);
    // All around the bubble.
    EXPECT_GT(std::count(asking.words.begin(), asking.words.end(), c.edge), 150 * c.scale);
    EXPECT_EQ(std::count(plain.words.begin(), plain.words.end(), c.edge), 0);
  }
}

TEST(ComposePicture, AnAskingBubbleBeginsWithAMarkInTheAccent) {
  const auto markPixels = [](bool asks) {
    const Pixels picture(bubblePicture("Allow Bash?", asks).get());
    // Inside the outline along the first line of text: only the mark can be red there.
    const int middle = picture.width / 2;
    const int top = picture.firstDrawnRow(middle);
    int left = 0, right = picture.width - 1;
    while (left < right && picture.at(left, top + 12) == 0) ++left;
    while (right > left && picture.at(right, top + 12) == 0) --right;
    int red = 0;
    for (int y = top + 5; y < top + 22; ++y) {
      for (int x = left + 4; x <= right - 4; ++x) {
        const std::uint32_t word = picture.at(x, y);
        if (channel(word, 16) - channel(word, 8) > 100) ++red;
      }
    }
    return red;
  };
  EXPECT_GT(markPixels(true), 4);
  EXPECT_EQ(markPixels(false), 0);
}

TEST(ComposePicture, APaleAccentIsDarkenedToShowOnTheWhiteBubble) {
  const struct {
    const char* name;
    PlatformColor accent;
  } cases[] = {
      {"white", {1, 1, 1, 1}},
      {"pale yellow", {1, 0.9, 0.3, 1}},
      {"half-transparent pink", {1, 0.7, 0.8, 0.4}},
  };
  const auto linear = [](int value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Pixels asking(bubblePicture("Allow Bash?", true, c.accent).get());
    const int middle = asking.width / 2;
    const std::uint32_t edge = asking.at(middle, asking.firstDrawnRow(middle));
    EXPECT_EQ(edge >> 24, 0xFFu);
    const int red = channel(edge, 16), green = channel(edge, 8), blue = channel(edge, 0);
    const double luminance = 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
    // At least 3:1 against white (up to 8-bit rounding), and still of the accent's hue.
    EXPECT_LE(luminance, 0.3 + 0.005) << red << " " << green << " " << blue;
    EXPECT_GT(luminance, 0.2);
    EXPECT_NEAR(red * c.accent.green, green * c.accent.red, 255 * 0.02);
    EXPECT_NEAR(red * c.accent.blue, blue * c.accent.red, 255 * 0.02);
  }
}

TEST(ComposePicture, APlainBubbleIgnoresTheAccent) {
  EXPECT_EQ(Pixels(bubblePicture("Editing", false, PlatformColor{0.2, 0.4, 0.8, 1}).get()).words,
            Pixels(bubblePicture("Editing", false).get()).words);
}

}  // namespace
}  // namespace tailwick::app
