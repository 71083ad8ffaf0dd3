#include "edge_geometry.h"

#include <cmath>
#include <cstdlib>

namespace tailwick::app {
namespace {

// The edges a peek may use, in the order the automatic mode tries them.
constexpr ScreenEdge kPeekEdges[] = {ScreenEdge::left, ScreenEdge::right, ScreenEdge::bottom};

struct FixedPeek {
  PeekMode mode;
  ScreenEdge edge;
};
constexpr FixedPeek kFixedPeeks[] = {
    {PeekMode::left, ScreenEdge::left},
    {PeekMode::right, ScreenEdge::right},
    {PeekMode::bottom, ScreenEdge::bottom},
};

int scaled(double share, int size) { return static_cast<int>(std::lround(share * size)); }

}  // namespace

int snapDistance(const WindowLayout& layout) {
  return static_cast<int>(
      std::lround(static_cast<double>(kSnapDistance) * layout.dog.width / kStandardDogSize));
}

Point snappedToEdges(Point origin, const WindowLayout& layout, std::span<const Rect> workAreas) {
  const std::optional<Rect> area = workAreaFor(origin, layout, workAreas);
  if (!area) return origin;
  const Rect range = originRange(layout, *area);
  const int distance = snapDistance(layout);
  // The nearer edge wins where an area is so narrow that both are near.
  const auto snap = [distance](int value, int low, int high) {
    const int toLow = std::abs(value - low), toHigh = std::abs(high - value);
    if (toLow <= distance && toLow <= toHigh) return low;
    if (toHigh <= distance) return high;
    return value;
  };
  return {snap(origin.x, range.x, range.right()), snap(origin.y, range.y, range.bottom())};
}

bool flushAgainst(Point origin, const WindowLayout& layout, const Rect& area, ScreenEdge edge) {
  const Rect range = originRange(layout, area);
  switch (edge) {
    case ScreenEdge::left:
      return origin.x <= range.x;
    case ScreenEdge::right:
      return origin.x >= range.right();
    case ScreenEdge::top:
      return origin.y <= range.y;
    case ScreenEdge::bottom:
      return origin.y >= range.bottom();
  }
  return false;
}

std::optional<ScreenEdge> peekEdge(PeekMode mode, Point origin, const WindowLayout& layout,
                                   const Rect& area) {
  for (const FixedPeek& fixed : kFixedPeeks) {
    if (fixed.mode == mode) return fixed.edge;
  }
  if (mode != PeekMode::automatic) return std::nullopt;
  for (const ScreenEdge edge : kPeekEdges) {
    if (flushAgainst(origin, layout, area, edge)) return edge;
  }
  return std::nullopt;
}

Point flushedAgainst(Point origin, const WindowLayout& layout, const Rect& area, ScreenEdge edge) {
  const Rect range = originRange(layout, area);
  switch (edge) {
    case ScreenEdge::left:
      return {range.x, origin.y};
    case ScreenEdge::right:
      return {range.right(), origin.y};
    case ScreenEdge::top:
      return {origin.x, range.y};
    case ScreenEdge::bottom:
      return {origin.x, range.bottom()};
  }
  return origin;
}

Point peekingOrigin(Point home, const WindowLayout& layout, const Rect& area, ScreenEdge edge) {
  const Rect& dog = layout.dog;
  switch (edge) {
    case ScreenEdge::left:
      return {area.x + scaled(kPeekShownAtSide, dog.width) - dog.right(), home.y};
    case ScreenEdge::right:
      return {area.right() - scaled(kPeekShownAtSide, dog.width) - dog.x, home.y};
    case ScreenEdge::bottom:
      return {home.x, area.bottom() - scaled(kPeekShownAtBottom, dog.height) - dog.y};
    case ScreenEdge::top:
      break;
  }
  return home;
}

}  // namespace tailwick::app
