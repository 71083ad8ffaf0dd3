// Where the desktop pet's window goes against the edges of its work area: a drop near an edge
// snaps flush against it, and a peeking dog slides behind one, only its head showing. In points,
// as the rest of the window's geometry (desktop_geometry.h).
//
// "Flush" means as far as the window may go on that side while the dog stays on the screen: the
// dog's own side at the left and right edges (its side room hangs over), the name's room at the
// bottom and the bubble's room at the top, which stay on the screen.
#pragma once

#include <optional>
#include <span>

#include "desktop/desktop_geometry.h"
#include "tailwick/profile/profile_options.h"

namespace tailwick::app {

enum class ScreenEdge { left, right, top, bottom };

// A drop ends this close to an edge, or closer, to snap against it: points for a dog of the
// standard size, in proportion for the others.
inline constexpr int kSnapDistance = 24;
inline constexpr int kStandardDogSize = 128;
int snapDistance(const WindowLayout& layout);

// Where a window dropped at `origin` (already kept on the screen) ends: within snapDistance of
// being flush against an edge of its work area it moves flush against it, on both axes at a
// corner. No work area: `origin`.
Point snappedToEdges(Point origin, const WindowLayout& layout, std::span<const Rect> workAreas);

// Whether the window at `origin` is flush against `edge` of `area`.
bool flushAgainst(Point origin, const WindowLayout& layout, const Rect& area, ScreenEdge edge);

// The edge a dog peeks from: one the profile names, or for the automatic mode the one it was last
// dropped against (a side before the bottom, so a corner peeks sideways); the top is never one,
// the bubble's room being there. Nothing with peeking off or a dog away from every edge.
std::optional<ScreenEdge> peekEdge(PeekMode mode, Point origin, const WindowLayout& layout,
                                   const Rect& area);

// How much of the dog shows while it peeks: of its width at a side, of its height (from the ears
// down) at the bottom.
inline constexpr double kPeekShownAtSide = 0.4;
inline constexpr double kPeekShownAtBottom = 0.56;

// The window at `origin` moved flush against `edge` of `area`, keeping its other coordinate.
Point flushedAgainst(Point origin, const WindowLayout& layout, const Rect& area, ScreenEdge edge);

// Where the window of a dog resting flush against `edge` at `home` goes to peek: moved over the
// edge until only the shown share of the dog is inside `area`.
Point peekingOrigin(Point home, const WindowLayout& layout, const Rect& area, ScreenEdge edge);

}  // namespace tailwick::app
