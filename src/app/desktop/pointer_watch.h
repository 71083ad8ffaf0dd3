// When the desktop pet asks the display server where the pointer is. Asking costs a round trip,
// and the answer is needed only when the pointer may have moved since the last one: after motion
// was reported anywhere on the screen, or on, into or out of the pet's window. Motion elsewhere
// that no report tells of (a program warping the pointer) cannot be seen, so while the pointer
// was last inside the window's rectangle, where the dog's name plate and petting depend on it,
// it is asked before every frame. Where motion is not reported at all it is asked every time.
// After motion it is asked twice: listening for the next motion starts again as the pointer is
// asked, and motion in between may go untold.
//
// Single-threaded, on the GTK thread.
#pragma once

#include <functional>
#include <optional>

#include "desktop/desktop_geometry.h"

namespace tailwick::app {

class PointerWatch {
 public:
  // `motionReported`: motion anywhere on the screen is told of through noteMotion.
  explicit PointerWatch(bool motionReported) : motionReported_(motionReported) {}

  // The pointer may have moved.
  void noteMotion() { moved_ = true; }
  // Motion was told of since the pointer was last asked.
  bool motionPending() const { return moved_; }

  // Where the pointer is on the screen, for a window now at `window`: asked through `ask` when it
  // may have moved, else the place of the last answer. Nothing when `ask` finds no pointer.
  std::optional<Point> position(const Rect& window,
                                const std::function<std::optional<Point>()>& ask);

 private:
  bool askDue(const Rect& window) const;

  bool motionReported_;
  bool moved_ = false;
  bool askAgain_ = false;
  std::optional<Point> last_;
};

}  // namespace tailwick::app
