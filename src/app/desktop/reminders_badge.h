// The reminders badge: a small round red badge at the top right of the dog's square (the top
// left while the dog peeks from the right edge, so that it shows) with the number of reminders
// due, shown while there are any; a click on it opens them.
//
// Drawn into the pet window's picture, so it is part of the window's outline and takes clicks
// like the dog. Plain geometry and text here, drawing with cairo and pango.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "desktop/desktop_geometry.h"

namespace tailwick::app {

namespace badge {
// The badge's middle lies this far in from the top right corner of the dog's square, in points,
// so that it stays inside the square wherever the dog sits.
inline constexpr double kInset = 13;
inline constexpr double kRadius = 10;
// A white ring keeps it clear of any coat colour.
inline constexpr double kRing = 2;
// More than this many reads "9+".
inline constexpr std::int64_t kMostShown = 9;
}  // namespace badge

enum class BadgeSide { right, left };

struct BadgeCircle {
  double centreX = 0;
  double centreY = 0;
  double radius = 0;
  bool operator==(const BadgeCircle&) const = default;
};

// Where the badge is in the window of `layout`, in points, ring included.
BadgeCircle badgeCircle(const WindowLayout& layout, BadgeSide side);

// Whether the window point (x, y) is on the badge.
bool onBadge(const WindowLayout& layout, BadgeSide side, double x, double y);

// "1" to "9", then "9+"; empty for nothing due.
std::string badgeText(std::int64_t due);

// Draws the badge for `due` reminders (nothing for none) on `cr`, in points; the rectangle of
// device pixels it covers at `scale`.
Rect drawRemindersBadge(cairo_t* cr, const WindowLayout& layout, BadgeSide side, std::int64_t due,
                        int scale);

}  // namespace tailwick::app
