/*
 * Places, hit-tests, labels and paints the badge. badgeCircle is the one source of the circle, so
 * the painted disc and the area onBadge accepts agree. drawRemindersBadge takes its words from
 * badgeText and paints nothing when they are empty. All of it works in points except the returned
 * rectangle, which is in device pixels.
 */
#include "reminders_badge.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "desktop/picture_drawing.h"

namespace tailwick::app {
namespace {

// The badge's look: the collar's red, white bold digits.
namespace look {
constexpr double kFill[] = {217 / 255.0, 72 / 255.0, 59 / 255.0, 1};
constexpr double kRing[] = {1, 1, 1, 1};
constexpr double kText[] = {1, 1, 1, 1};
constexpr const char* kFont = "Helvetica Neue,Helvetica,Nimbus Sans,Sans Bold 12px";
}  // namespace look

}  // namespace

BadgeCircle badgeCircle(const WindowLayout& layout, BadgeSide side) {
  const double x =
      side == BadgeSide::right ? layout.dog.right() - badge::kInset : layout.dog.x + badge::kInset;
  return {x, layout.dog.y + badge::kInset, badge::kRadius};
}

bool onBadge(const WindowLayout& layout, BadgeSide side, double x, double y) {
  const BadgeCircle circle = badgeCircle(layout, side);
  const double dx = x - circle.centreX, dy = y - circle.centreY;
  // Squares are compared, which needs no root; a point exactly on the rim counts as on the badge.
  return dx * dx + dy * dy <= circle.radius * circle.radius;
}

std::string badgeText(std::int64_t due) {
  if (due <= 0) return "";
  // 9 still reads "9"; 10 is the first to read "9+".
  if (due > badge::kMostShown) return std::to_string(badge::kMostShown) + "+";
  return std::to_string(due);
}

Rect drawRemindersBadge(cairo_t* cr, const WindowLayout& layout, BadgeSide side, std::int64_t due,
                        int scale) {
  const std::string text = badgeText(due);
  if (text.empty()) return {};
  const BadgeCircle circle = badgeCircle(layout, side);
  CairoSaved saved(cr);
  // A path left on `cr` would otherwise be joined to the arc and filled with it.
  cairo_new_path(cr);
  cairo_arc(cr, circle.centreX, circle.centreY, circle.radius, 0, 2 * M_PI);
  setColour(cr, look::kRing);
  cairo_fill(cr);
  // The red disc has radius 10 - 2 = 8, so the white one beneath shows as a ring 2 points wide.
  cairo_arc(cr, circle.centreX, circle.centreY, circle.radius - badge::kRing, 0, 2 * M_PI);
  setColour(cr, look::kFill);
  cairo_fill(cr);

  GObjectPtr<PangoLayout> words = makeLayout(cr, look::kFont, text);
  PangoRectangle ink{}, logical{};
  pango_layout_get_pixel_extents(words.get(), &ink, &logical);
  // Centred by the digits' own ink, which sits lower in the line than its middle.
  cairo_move_to(cr, circle.centreX - ink.x - ink.width / 2.0,
                circle.centreY - ink.y - ink.height / 2.0);
  setColour(cr, look::kText);
  pango_cairo_show_layout(cr, words.get());

  // A pixel more on every side, should the edge's smoothing spill over.
  const int left = static_cast<int>(std::floor((circle.centreX - circle.radius) * scale)) - 1;
  const int top = static_cast<int>(std::floor((circle.centreY - circle.radius) * scale)) - 1;
  // One spare pixel on each side and one for what floor took off the start. With the centre at
  // 87.5 and scale 1, left is 76 and the width 23: pixels 76 to 98, for a circle from 77.5 to
  // 97.5.
  const int across = static_cast<int>(std::ceil(2 * circle.radius * scale)) + 3;
  return {left, top, across, across};
}

}  // namespace tailwick::app
