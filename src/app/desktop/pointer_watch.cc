#include "pointer_watch.h"

namespace tailwick::app {

bool PointerWatch::askDue(const Rect& window) const {
  if (!motionReported_ || moved_ || askAgain_ || !last_) return true;
  const Point& at = *last_;
  return at.x >= window.x && at.x < window.right() && at.y >= window.y && at.y < window.bottom();
}

std::optional<Point> PointerWatch::position(const Rect& window,
                                            const std::function<std::optional<Point>()>& ask) {
  if (!askDue(window)) return last_;
  // Motion told of from here on is motion after this answer.
  askAgain_ = moved_;
  moved_ = false;
  last_ = ask();
  return last_;
}

}  // namespace tailwick::app
