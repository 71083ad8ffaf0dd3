// Where a pointer is, seen from the dog: the front ends turn a pointer position on the dog's
// logical 128 x 128 canvas (it may lie far outside it) into what the state machine's cursor
// report takes.
#pragma once

namespace tailwick::app {

namespace head {
// The head of the standing dog: its centre and half-sizes on the logical canvas, a little
// generous so a stroke along the edge still counts.
inline constexpr double kCenterX = 64;
inline constexpr double kCenterY = 52;
inline constexpr double kHalfWidth = 30;
inline constexpr double kHalfHeight = 24;
// Pointer offsets are measured in half canvases: an offset of 64 units is a relative 1.
inline constexpr double kRelativeUnit = 64;
}  // namespace head

struct CursorReport {
  double relativeX = 0;
  double relativeY = 0;
  bool isOverHead = false;
};

// The report for a pointer at logical (x, y), with `headOffsetY` the pose's head offset. The
// canvas is drawn mirrored when the dog faces left, but eyes look where the pointer really is.
inline CursorReport cursorReport(double x, double y, double headOffsetY) {
  const double dx = x - head::kCenterX;
  const double dy = y - (head::kCenterY + headOffsetY);
  const double ex = dx / head::kHalfWidth;
  const double ey = dy / head::kHalfHeight;
  return {dx / head::kRelativeUnit, dy / head::kRelativeUnit, ex * ex + ey * ey <= 1};
}

}  // namespace tailwick::app
