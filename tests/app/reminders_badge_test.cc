#include "desktop/reminders_badge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "desktop/cairo_handles.h"
#include "surface_bytes.h"

namespace tailwick::app {
namespace {

// A dog of 128 points at (48, 100) in a window of 224 x 250.
const WindowLayout kLayout = windowLayout(128, true);

TEST(RemindersBadge, CountsUpToNineThenSaysMore) {
  const struct {
    std::int64_t due;
    const char* text;
  } cases[] = {{-1, ""}, {0, ""}, {1, "1"}, {2, "2"}, {9, "9"}, {10, "9+"}, {250, "9+"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due);
    EXPECT_EQ(badgeText(c.due), c.text);
  }
}

TEST(RemindersBadge, SitsInsideTheTopRightCornerOfTheDogsSquare) {
  const BadgeCircle circle = badgeCircle(kLayout, BadgeSide::right);
  EXPECT_EQ(circle, (BadgeCircle{48 + 128 - 13, 100 + 13, 10}));
  EXPECT_LE(circle.centreX + circle.radius, kLayout.dog.right());
  EXPECT_GE(circle.centreY - circle.radius, kLayout.dog.y);
  EXPECT_TRUE(onBadge(kLayout, BadgeSide::right, 163, 113));
  EXPECT_TRUE(onBadge(kLayout, BadgeSide::right, 163 + 7, 113 + 7));
  EXPECT_FALSE(onBadge(kLayout, BadgeSide::right, 163 + 8, 113 + 8));
  EXPECT_FALSE(onBadge(kLayout, BadgeSide::right, 112, 180));  // the dog's body
  // Mirrored to the top left corner, for a dog peeking from the right edge.
  EXPECT_EQ(badgeCircle(kLayout, BadgeSide::left), (BadgeCircle{48 + 13, 100 + 13, 10}));
  EXPECT_TRUE(onBadge(kLayout, BadgeSide::left, 61, 113));
  EXPECT_FALSE(onBadge(kLayout, BadgeSide::left, 163, 113));
}

// The badge drawn on a blank picture: a red disc in a white ring, covering no more than the
// rectangle it reports, and nothing at all for no reminders.
TEST(RemindersBadge, DrawsARedDiscWithinWhatItReports) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    CairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kLayout.width * scale,
                                                    kLayout.height * scale));
    cairo_surface_set_device_scale(picture.get(), scale, scale);
    CairoContext cr(cairo_create(picture.get()));
    EXPECT_EQ(drawRemindersBadge(cr.get(), kLayout, BadgeSide::right, 0, scale).width, 0);
    const Rect covered = drawRemindersBadge(cr.get(), kLayout, BadgeSide::right, 3, scale);
    cr.reset();
    cairo_surface_flush(picture.get());
    const std::vector<std::uint8_t> bytes = bytesOf(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    int red = 0, outside = 0;
    for (int y = 0; y < kLayout.height * scale; ++y) {
      for (int x = 0; x < kLayout.width * scale; ++x) {
        std::uint32_t word;  // cairo's premultiplied ARGB32, in the machine's byte order
        std::memcpy(&word, bytes.data() + static_cast<std::size_t>(y) * stride + x * 4, 4);
        const bool in =
            x >= covered.x && x < covered.right() && y >= covered.y && y < covered.bottom();
        if (!in && word != 0) ++outside;
        if (word == 0xFFD9483Bu) ++red;
      }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(red, 80 * scale * scale);
  }
}

}  // namespace
}  // namespace tailwick::app
