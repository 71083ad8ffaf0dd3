#include "path.h"

#include <algorithm>
#include <cmath>

namespace tailwick::render {
namespace {

// Control-point distance of a cubic quarter circle of radius 1.
constexpr double kQuarterCircle = 0.5522847498307936;
// Room a path takes at its first point: a whole rounded rectangle (an ellipse needs six), so most
// shapes are built in one allocation instead of growing step by step.
constexpr std::size_t kFirstCapacity = 10;

}  // namespace

void Path::note(Point point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) finite_ = false;
}

Path& Path::moveTo(Point point) {
  note(point);
  if (elements_.capacity() == 0) elements_.reserve(kFirstCapacity);
  elements_.push_back({Verb::move, {point}});
  current_ = subpathStart_ = point;
  return *this;
}

Path& Path::lineTo(Point point) {
  note(point);
  elements_.push_back({Verb::line, {point}});
  current_ = point;
  return *this;
}

Path& Path::quadTo(Point end, Point control) {
  // The cubic with controls two thirds of the way from each end towards the quadratic's control
  // traces exactly the same curve.
  constexpr double kTwoThirds = 2.0 / 3.0;
  const Point control1{current_.x + kTwoThirds * (control.x - current_.x),
                       current_.y + kTwoThirds * (control.y - current_.y)};
  const Point control2{end.x + kTwoThirds * (control.x - end.x),
                       end.y + kTwoThirds * (control.y - end.y)};
  return cubicTo(end, control1, control2);
}

Path& Path::cubicTo(Point end, Point control1, Point control2) {
  note(end);
  note(control1);
  note(control2);
  elements_.push_back({Verb::cubic, {control1, control2, end}});
  current_ = end;
  return *this;
}

Path& Path::close() {
  elements_.push_back({Verb::close, {}});
  current_ = subpathStart_;
  return *this;
}

Path& Path::addEllipse(Rect bounds) {
  const double rx = bounds.width / 2;
  const double ry = bounds.height / 2;
  const double cx = bounds.x + rx;
  const double cy = bounds.y + ry;
  const double kx = rx * kQuarterCircle;
  const double ky = ry * kQuarterCircle;
  moveTo({cx + rx, cy});
  cubicTo({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
  cubicTo({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
  cubicTo({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
  cubicTo({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
  return close();
}

Path& Path::addRoundedRect(Rect bounds, double radius) {
  if (bounds.width < 0) {
    bounds.x += bounds.width;
    bounds.width = -bounds.width;
  }
  if (bounds.height < 0) {
    bounds.y += bounds.height;
    bounds.height = -bounds.height;
  }
  const double r = std::clamp(radius, 0.0, std::min(bounds.width, bounds.height) / 2);
  if (!(r > 0)) return addRect(bounds);
  const double k = r * kQuarterCircle;
  const double left = bounds.x;
  const double top = bounds.y;
  const double right = bounds.x + bounds.width;
  const double bottom = bounds.y + bounds.height;
  moveTo({left + r, top});
  lineTo({right - r, top});
  cubicTo({right, top + r}, {right - r + k, top}, {right, top + r - k});
  lineTo({right, bottom - r});
  cubicTo({right - r, bottom}, {right, bottom - r + k}, {right - r + k, bottom});
  lineTo({left + r, bottom});
  cubicTo({left, bottom - r}, {left + r - k, bottom}, {left, bottom - r + k});
  lineTo({left, top + r});
  cubicTo({left + r, top}, {left, top + r - k}, {left + r - k, top});
  return close();
}

Path& Path::addRect(Rect bounds) {
  moveTo({bounds.x, bounds.y});
  lineTo({bounds.x + bounds.width, bounds.y});
  lineTo({bounds.x + bounds.width, bounds.y + bounds.height});
  lineTo({bounds.x, bounds.y + bounds.height});
  return close();
}

Path& Path::addSegment(Point from, Point to) { return moveTo(from).lineTo(to); }

Path& Path::addOutline(Point start, std::span<const Step> steps, bool closed) {
  moveTo(start);
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::line:
        lineTo(step.end);
        break;
      case Step::Kind::quad:
        quadTo(step.end, step.control1);
        break;
      case Step::Kind::cubic:
        cubicTo(step.end, step.control1, step.control2);
        break;
    }
  }
  if (closed) close();
  return *this;
}

}  // namespace tailwick::render
