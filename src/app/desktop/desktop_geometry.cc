#include "desktop_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tailwick::app {
namespace {

long long overlap(const Rect& a, const Rect& b) {
  const long long w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

long long distanceSquared(const Rect& area, Point p) {
  const long long dx = p.x < area.x ? area.x - p.x : (p.x > area.right() ? p.x - area.right() : 0);
  const long long dy =
      p.y < area.y ? area.y - p.y : (p.y > area.bottom() ? p.y - area.bottom() : 0);
  return dx * dx + dy * dy;
}

// `value` held in [low, high]; a range that is empty yields `low`.
int holdIn(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }

}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

int WindowLayout::headTopY() const {
  return dog.y + static_cast<int>(std::lround(window_room::kHeadTopUnits * dog.width /
                                              window_room::kLogicalUnits));
}

WindowLayout windowLayout(int dogSize, bool roomForName) {
  WindowLayout layout;
  layout.width = dogSize + 2 * window_room::kSide;
  layout.height = window_room::kTop + dogSize + (roomForName ? window_room::kName : 0);
  layout.dog = {window_room::kSide, window_room::kTop, dogSize, dogSize};
  return layout;
}

Point feetOf(Point windowOrigin, const WindowLayout& layout) {
  return {windowOrigin.x + layout.dog.x + layout.dog.width / 2,
          windowOrigin.y + layout.dog.bottom()};
}

Point originForFeet(Point feet, const WindowLayout& layout) {
  return {feet.x - layout.dog.x - layout.dog.width / 2, feet.y - layout.dog.bottom()};
}

std::optional<Rect> workAreaFor(Point origin, const WindowLayout& layout,
                                std::span<const Rect> workAreas) {
  const Rect dog{origin.x + layout.dog.x, origin.y + layout.dog.y, layout.dog.width,
                 layout.dog.height};
  const Point centre{dog.x + dog.width / 2, dog.y + dog.height / 2};
  const Rect* best = nullptr;
  long long bestOverlap = 0;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (const Rect& area : workAreas) {
    const long long shared = overlap(dog, area);
    const long long distance = distanceSquared(area, centre);
    if (shared > bestOverlap || (bestOverlap == 0 && shared == 0 && distance < bestDistance)) {
      best = &area;
      bestOverlap = shared;
      bestDistance = distance;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

Rect originRange(const WindowLayout& layout, const Rect& area) {
  const int left = area.x - layout.dog.x;
  const int top = area.y;
  // A work area too small for the window keeps its top left corner: the range is that point.
  const int right = std::max(left, area.right() - layout.dog.right());
  const int bottom = std::max(top, area.bottom() - layout.height);
  return {left, top, right - left, bottom - top};
}

Point keepOnScreen(Point origin, const WindowLayout& layout, std::span<const Rect> workAreas) {
  const std::optional<Rect> area = workAreaFor(origin, layout, workAreas);
  if (!area) return origin;
  const Rect range = originRange(layout, *area);
  return {std::clamp(origin.x, range.x, range.right()),
          std::clamp(origin.y, range.y, range.bottom())};
}

Point firstOrigin(const WindowLayout& layout, const Rect& workArea) {
  return {workArea.right() - window_room::kCornerMargin - layout.dog.right(),
          workArea.bottom() - layout.height};
}

BubblePlacement placeBubble(int width, int bodyHeight, int tailHeight, int cornerRoom,
                            const WindowLayout& layout, Point windowOrigin, int dogShiftX,
                            const std::optional<Rect>& workArea) {
  const int dogCentre = layout.dog.x + layout.dog.width / 2 + dogShiftX;
  int low = 0;
  int high = layout.width - width;
  if (workArea) {
    low = std::max(low, workArea->x - windowOrigin.x);
    high = std::min(high, workArea->right() - windowOrigin.x - width);
  }
  BubblePlacement placement;
  placement.body.width = width;
  placement.body.height = bodyHeight;
  placement.body.x = holdIn(dogCentre - width / 2, low, high);
  placement.tailTipY = layout.headTopY();
  placement.body.y = std::max(0, placement.tailTipY - tailHeight - bodyHeight);
  placement.tailX =
      holdIn(dogCentre, placement.body.x + cornerRoom, placement.body.right() - cornerRoom);
  return placement;
}

}  // namespace tailwick::app
