// Where the desktop pet's window is, as the dog is dragged, dropped and peeks: the dog's resting
// place (its home, remembered between runs), the snap of a drop against the nearest edges, and,
// when the profile asks for peeking, the slide behind an edge of the work area with only the head
// showing, out again when there is a reason to be seen, and back a few seconds after the last.
//
// Every move is an eased glide of kGlideTime; between glides the placement asks for nothing, so a
// resting dog costs no frames of its own. Plain logic: the host tells it the time, the window's
// layout, the work areas and the reasons, and moves the window where it says.
#pragma once

#include <chrono>
#include <optional>
#include <span>

#include "desktop/desktop_geometry.h"
#include "desktop/edge_geometry.h"
#include "runtime/event_manager.h"
#include "tailwick/profile/profile_options.h"

namespace tailwick::app {

// A glide's length, start to end.
inline constexpr std::chrono::milliseconds kGlideTime{300};
// How often a gliding window is moved.
inline constexpr std::chrono::milliseconds kGlideStep{16};
// A peeking dog hides again this long after the last reason to be out.
inline constexpr std::chrono::seconds kPeekBackAfter{3};
// The pointer this close to what shows of the dog is near it: points for a dog of the standard
// size, in proportion for the others.
inline constexpr int kPointerNear = 40;

// What keeps a peeking dog out.
struct PeekReasons {
  std::optional<Point> pointer;  // on the screen, when known
  bool held = false;             // pressed or dragged
  bool attention = false;        // an agent needs input or erred, a reminder or nudge is due
};

// Where the window is for one frame.
struct Placement {
  Point origin;
  // Set while the dog is behind an edge: the work area, in the window's own coordinates, outside
  // which nothing of the picture may show (it would cover a panel, or another monitor).
  std::optional<Rect> clip;
  bool operator==(const Placement&) const = default;
};

class PetPlacement {
 public:
  PetPlacement(Point home, Clock::time_point now);

  // The dog's resting place: where the window is when it does not peek.
  Point home() const { return home_; }

  // The profile's peek mode and snap switch; a new mode takes the dog to its edge.
  void follow(PeekMode mode, bool snapToEdges, const WindowLayout& layout,
              std::span<const Rect> workAreas, Clock::time_point now);

  // The dog was carried to `origin` (already kept on the screen): the window is there at once.
  void carryTo(Point origin, Clock::time_point now);
  // Let go at the place it was last carried to: it snaps against near edges and, peeking from a
  // fixed edge, glides flush against that edge.
  void drop(const WindowLayout& layout, std::span<const Rect> workAreas, Clock::time_point now);
  // The layout or the screens changed: the home, moved to `home` when given, kept on the screen
  // (and at its edge), the window there at once.
  void keepOnScreen(const WindowLayout& layout, std::span<const Rect> workAreas,
                    Clock::time_point now, std::optional<Point> home = std::nullopt);

  // Where the window is at `now`, after taking in what keeps the dog out.
  Placement frame(const PeekReasons& reasons, const WindowLayout& layout,
                  std::span<const Rect> workAreas, Clock::time_point now);
  // When the window must move next without anything else happening: the next step of a glide,
  // or the moment an outside dog hides; nothing while it rests.
  std::optional<Clock::time_point> nextMoveAt(Clock::time_point now) const;
  // Whether the dog is behind its edge or on its way there: the pointer then matters sooner.
  bool peeking() const { return hidden_; }
  // The edge the dog peeks from, as of the last frame; nothing while it does not peek at all.
  std::optional<ScreenEdge> edge() const { return edge_; }

 private:
  void glideTo(Point to, Clock::time_point now);
  Point at(Clock::time_point now) const;
  bool pointerNear(Point pointer, const WindowLayout& layout, const Rect& area,
                   Clock::time_point now) const;
  // The edge to peek from for the home as it is now.
  std::optional<ScreenEdge> edgeFor(const WindowLayout& layout, const Rect& area) const;

  Point home_;
  PeekMode mode_ = PeekMode::off;
  bool snap_ = true;
  bool carried_ = false;
  bool hidden_ = false;
  std::optional<ScreenEdge> edge_;
  Clock::time_point lastReason_;
  // The glide under way, or the place it ended.
  Point from_;
  Point to_;
  Clock::time_point glideStart_{};
};

}  // namespace tailwick::app
