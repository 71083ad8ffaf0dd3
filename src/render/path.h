// Plain 2-D geometry for the vector renderer: points, rectangles and paths built from lines,
// quadratic and cubic curves, ellipses and rounded rectangles. Nothing here draws; the canvas
// (canvas.h) replays a path into the drawing library.
#pragma once

#include <span>
#include <vector>

namespace tailwick::render {

struct Point {
  double x = 0;
  double y = 0;
};

// Written (x, y, width, height), as the drawing code lists them.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// One step of an outline written as a table: a line, a quadratic or a cubic curve to `end`.
struct Step {
  enum class Kind { line, quad, cubic };
  Kind kind = Kind::line;
  Point end;
  Point control1;  // quad: its control; cubic: the first control
  Point control2;  // cubic only
};

constexpr Step lineStep(Point end) { return {Step::Kind::line, end, {}, {}}; }
constexpr Step quadStep(Point end, Point control) { return {Step::Kind::quad, end, control, {}}; }
constexpr Step cubicStep(Point end, Point control1, Point control2) {
  return {Step::Kind::cubic, end, control1, control2};
}

// A path in user coordinates. Quadratic curves are stored as their exact cubic equivalents, so a
// path holds only moves, lines, cubics and closes. Arguments follow the drawing tables' order:
// the end point first, then the control point(s).
class Path {
 public:
  enum class Verb { move, line, cubic, close };
  struct Element {
    Verb verb;
    Point points[3];  // line and move: points[0]; cubic: control 1, control 2, end
  };

  Path& moveTo(Point point);
  Path& lineTo(Point point);
  Path& quadTo(Point end, Point control);
  Path& cubicTo(Point end, Point control1, Point control2);
  Path& close();

  // Closed subpaths of their own.
  Path& addEllipse(Rect bounds);  // the ellipse inscribed in `bounds`, four cubic quarters
  // The corner radius is capped at half the shorter side, so a short rectangle gets round ends.
  Path& addRoundedRect(Rect bounds, double radius);
  Path& addRect(Rect bounds);
  Path& addSegment(Point from, Point to);
  // A subpath from `start` through `steps`, closed when `closed`.
  Path& addOutline(Point start, std::span<const Step> steps, bool closed = true);

  static Path ellipse(Rect bounds) { return Path().addEllipse(bounds); }
  static Path roundedRect(Rect bounds, double radius) {
    return Path().addRoundedRect(bounds, radius);
  }
  static Path rect(Rect bounds) { return Path().addRect(bounds); }
  static Path segment(Point from, Point to) { return Path().addSegment(from, to); }
  static Path outline(Point start, std::span<const Step> steps, bool closed = true) {
    return Path().addOutline(start, steps, closed);
  }

  std::span<const Element> elements() const { return elements_; }
  // False once any coordinate was not a finite number; such a path is never drawn.
  bool finite() const { return finite_; }

 private:
  void note(Point point);

  std::vector<Element> elements_;
  Point current_{};
  Point subpathStart_{};
  bool finite_ = true;
};

}  // namespace tailwick::render
