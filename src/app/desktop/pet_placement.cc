/*
 * Works out the window's position from the home, the time of the last reason to be out, and a
 * single glide between two points. Carrying, dropping, a new mode or a changed screen alter the
 * home; frame then decides whether the dog shows or hides and starts a glide when the target
 * changes. nextMoveAt relies on the edge and hidden state that the last frame left, so it is meant
 * to be asked after frame. The current position is never stored but computed from the time.
 */
#include "pet_placement.h"

#include <algorithm>
#include <cmath>

namespace tailwick::app {
namespace {

using Seconds = std::chrono::duration<double>;

// Smooth at both ends: the window sets off gently and settles gently.
double eased(double t) { return t * t * (3 - 2 * t); }

// Shares of 0 and 1 give exactly `from` and `to`, so a glide ends on its target without a rounding
// error.
int between(int from, int to, double share) {
  return from + static_cast<int>(std::lround((to - from) * share));
}

bool inside(Point p, const Rect& r) {
  return p.x >= r.x && p.x < r.right() && p.y >= r.y && p.y < r.bottom();
}

// drop and keepOnScreen dereference peekEdge's answer for these modes, so a mode listed here must
// always get an edge from it.
bool fixedEdge(PeekMode mode) {
  return mode == PeekMode::left || mode == PeekMode::right || mode == PeekMode::bottom;
}

}  // namespace

PetPlacement::PetPlacement(Point home, Clock::time_point now)
    : home_(home), lastReason_(now), from_(home), to_(home), glideStart_(now) {}

void PetPlacement::follow(PeekMode mode, bool snapToEdges, const WindowLayout& layout,
                          std::span<const Rect> workAreas, Clock::time_point now) {
  // Stored before the early return, so the snap switch takes effect even when the mode stays the
  // same.
  snap_ = snapToEdges;
  if (mode == mode_) return;
  mode_ = mode;
  // Seen where it goes for a moment before it hides.
  lastReason_ = now;
  // In the hand only the mode is noted; drop applies it at the place where the dog is let go.
  if (carried_) return;
  if (const std::optional<Rect> area = workAreaFor(home_, layout, workAreas)) {
    if (const std::optional<ScreenEdge> edge = edgeFor(layout, *area)) {
      home_ = flushedAgainst(home_, layout, *area, *edge);
    }
  }
  glideTo(home_, now);
}

void PetPlacement::carryTo(Point origin, Clock::time_point now) {
  carried_ = true;
  hidden_ = false;
  // Both ends of the glide are set together, so the window keeps up with the pointer without
  // easing.
  home_ = from_ = to_ = origin;
  lastReason_ = now;
}

void PetPlacement::drop(const WindowLayout& layout, std::span<const Rect> workAreas,
                        Clock::time_point now) {
  carried_ = false;
  lastReason_ = now;
  // Snapping comes first; a fixed peek edge then has the last word on where the dog rests.
  Point origin = snap_ ? snappedToEdges(home_, layout, workAreas) : home_;
  if (const std::optional<Rect> area = workAreaFor(origin, layout, workAreas)) {
    if (fixedEdge(mode_)) {
      origin = flushedAgainst(origin, layout, *area, *peekEdge(mode_, origin, layout, *area));
    }
  }
  home_ = origin;
  glideTo(home_, now);
}

void PetPlacement::keepOnScreen(const WindowLayout& layout, std::span<const Rect> workAreas,
                                Clock::time_point now, std::optional<Point> home) {
  // The qualifier is needed because this member hides the free function of the same name.
  home_ = app::keepOnScreen(home.value_or(home_), layout, workAreas);
  if (const std::optional<Rect> area = workAreaFor(home_, layout, workAreas)) {
    if (fixedEdge(mode_)) {
      home_ = flushedAgainst(home_, layout, *area, *peekEdge(mode_, home_, layout, *area));
    }
  }
  // Out at once where the screen changed under it; hidden again in a moment if it peeks.
  hidden_ = false;
  lastReason_ = now;
  from_ = to_ = home_;
}

std::optional<ScreenEdge> PetPlacement::edgeFor(const WindowLayout& layout,
                                                const Rect& area) const {
  // No edge while carried, so frame cannot hide a dog that is being dragged.
  if (carried_) return std::nullopt;
  return peekEdge(mode_, home_, layout, area);
}

bool PetPlacement::pointerNear(Point pointer, const WindowLayout& layout, const Rect& area,
                               Clock::time_point now) const {
  // Measured from where the window is now, even in mid-glide, and below only from the part of the
  // dog inside the work area.
  const Point origin = at(now);
  const Rect dog{origin.x + layout.dog.x, origin.y + layout.dog.y, layout.dog.width,
                 layout.dog.height};
  const Rect shown = intersection(dog, area);
  if (shown.width <= 0) return false;
  // A dog twice the standard width gets a margin of 80 on each side, one of half the width 20.
  const int margin = static_cast<int>(
      std::lround(static_cast<double>(kPointerNear) * layout.dog.width / kStandardDogSize));
  return inside(pointer, {shown.x - margin, shown.y - margin, shown.width + 2 * margin,
                          shown.height + 2 * margin});
}

Placement PetPlacement::frame(const PeekReasons& reasons, const WindowLayout& layout,
                              std::span<const Rect> workAreas, Clock::time_point now) {
  const std::optional<Rect> area = workAreaFor(home_, layout, workAreas);
  const std::optional<ScreenEdge> edge = area ? edgeFor(layout, *area) : std::nullopt;
  edge_ = edge;
  if (edge) {
    const bool near = reasons.pointer && pointerNear(*reasons.pointer, layout, *area, now);
    if (reasons.held || reasons.attention || near) lastReason_ = now;
  }
  // Reasons were taken in just above, so one that arrives in this frame brings the dog out at
  // once. With the last reason at 10 s, it hides from 13 s on.
  hidden_ = edge && now - lastReason_ >= kPeekBackAfter;
  // hidden_ implies an edge, and an edge implies an area, so both dereferences hold.
  const Point target = hidden_ ? peekingOrigin(home_, layout, *area, *edge) : home_;
  // Compared with the glide's end, not the current position; otherwise every frame would restart
  // the glide.
  if (target != to_) glideTo(target, now);

  Placement placement{at(now), std::nullopt};
  if (area) {
    const Rect range = originRange(layout, *area);
    // inside() leaves out the right and bottom borders, so the extra 1 lets the last allowed
    // origin count as on screen.
    if (!inside(placement.origin, {range.x, range.y, range.width + 1, range.height + 1})) {
      // Shifted into window coordinates: an area starting at x = 0 and a window at x = -120 give a
      // clip starting at 120.
      placement.clip = Rect{area->x - placement.origin.x, area->y - placement.origin.y, area->width,
                            area->height};
    }
  }
  return placement;
}

std::optional<Clock::time_point> PetPlacement::nextMoveAt(Clock::time_point now) const {
  if (from_ != to_ && now < glideStart_ + kGlideTime) return now + kGlideStep;
  if (edge_ && !hidden_) {
    const Clock::time_point hideAt = lastReason_ + kPeekBackAfter;
    // A moment already past is not returned, so the host is not woken for it again and again.
    if (hideAt > now) return hideAt;
  }
  return std::nullopt;
}

void PetPlacement::glideTo(Point to, Clock::time_point now) {
  // Must come first: at() reads from_, to_ and glideStart_, which the next lines replace. Starting
  // from the current position lets a glide turn round midway without a jump.
  from_ = at(now);
  to_ = to;
  glideStart_ = now;
}

Point PetPlacement::at(Clock::time_point now) const {
  // Clamped, so the window stays at to_ after the glide. After 75 of 300 ms t is 0.25 and the
  // eased share 0.15625, which puts a glide from 0 to 100 at 16.
  const double t = std::clamp(Seconds(now - glideStart_) / Seconds(kGlideTime), 0.0, 1.0);
  const double share = eased(t);
  return {between(from_.x, to_.x, share), between(from_.y, to_.y, share)};
}

}  // namespace tailwick::app
