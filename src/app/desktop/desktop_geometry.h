// Where the desktop pet's window and what it holds sit, in the desktop's logical pixels (points;
// a HiDPI monitor draws each with several device pixels).
//
// The window is wider and taller than the dog: room on both sides for the body's sideways swing
// and for a speech bubble wider than the dog, room above for the bubble and the hops, and room
// below for the nameplate. Pixels the dog does not cover are transparent and let clicks through,
// so the extra room costs the user nothing. The dog may sit right against a side of the screen
// (the side room then hangs over the edge), while the room above and below always stays on the
// screen, so the bubble and the name are never cut off.
#pragma once

#include <optional>
#include <span>

namespace tailwick::app {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool operator==(const Rect&) const = default;
};

// What two rectangles share; an empty rectangle (all zero) when nothing.
Rect intersection(const Rect& a, const Rect& b);

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

namespace window_room {
inline constexpr int kSide = 48;  // each side of the dog
inline constexpr int kTop = 100;  // above the dog
inline constexpr int kName = 22;  // below the dog, when the nameplate can show
// The first position keeps this far from the right edge of the work area.
inline constexpr int kCornerMargin = 16;
// The tips of the dog's ears on its 128-unit canvas: the bubble's tail points there.
inline constexpr double kHeadTopUnits = 10;
inline constexpr double kLogicalUnits = 128;
}  // namespace window_room

struct WindowLayout {
  int width = 0;
  int height = 0;
  Rect dog;  // the dog's square, inside the window

  // The widest bubble that always fits on the screen beside the window's hanging side room.
  int maxBubbleWidth() const { return width - window_room::kSide; }
  // Where the bubble's tail ends: the top of the dog's head, inside the window.
  int headTopY() const;
  bool operator==(const WindowLayout&) const = default;
};

// The layout for a dog of `dogSize` points, with room for the nameplate when it can show.
WindowLayout windowLayout(int dogSize, bool roomForName);

// The point under the middle of the dog's feet, which is what is remembered between runs (it
// stays put when the dog's size changes), and back.
Point feetOf(Point windowOrigin, const WindowLayout& layout);
Point originForFeet(Point feet, const WindowLayout& layout);

// The work area a window at `origin` belongs to: the one its dog overlaps most, else the nearest;
// nothing when there are none.
std::optional<Rect> workAreaFor(Point origin, const WindowLayout& layout,
                                std::span<const Rect> workAreas);

// Where the window's top left corner may go in `area` for the dog to lie wholly inside it with
// the bubble's room above and the name's room below inside it too: x from the rectangle's left to
// its right, y from its top to its bottom (both included). For an area too small for the window,
// the single point of its top left corner.
Rect originRange(const WindowLayout& layout, const Rect& area);

// Moves a window at `origin` so that the dog lies wholly inside one work area (the one it overlaps
// most, else the nearest) with the bubble's room above and the name's room below inside it too.
// A work area too small for the window keeps the window's top left corner in it. No work area:
// `origin` unchanged.
Point keepOnScreen(Point origin, const WindowLayout& layout, std::span<const Rect> workAreas);

// The first position: the dog on the bottom of `workArea`, near its right edge.
Point firstOrigin(const WindowLayout& layout, const Rect& workArea);

// The bubble of `width` x `height` (body and tail) inside the window at `windowOrigin`: centred
// over the dog shifted by `dogShiftX`, then moved to lie inside the window and the visible part of
// `workArea`; its tail ends on the dog's head. `tailX` is where the tail meets the body, kept clear
// of the body's rounded corners by `cornerRoom`.
struct BubblePlacement {
  Rect body;  // in window coordinates, without the tail
  int tailX = 0;
  int tailTipY = 0;
  bool operator==(const BubblePlacement&) const = default;
};
BubblePlacement placeBubble(int width, int bodyHeight, int tailHeight, int cornerRoom,
                            const WindowLayout& layout, Point windowOrigin, int dogShiftX,
                            const std::optional<Rect>& workArea);

}  // namespace tailwick::app
