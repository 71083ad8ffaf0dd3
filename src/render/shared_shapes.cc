// The shapes several parts of the dog share: the paw with its toe lines, the sparkle star and the
// heart.
#include <algorithm>
#include <cmath>

#include "dog_drawing.h"

namespace tailwick::render {
namespace {

// The paw: a pill 15 wide and 10 high around its frame's origin, with two toe lines at its front.
namespace paw {
constexpr Rect kShape{-7.5, -5, 15, 10};
constexpr double kCornerRadius = 5;
constexpr double kOutlineWidth = 2.6;
constexpr Point kToeLines[2][2] = {{{-2.3, 1.5}, {-2.3, 4.5}}, {{2.3, 1.5}, {2.3, 4.5}}};
constexpr double kToeLineWidth = 1.6;
// A sock's darker cuff across the top of the paw.
constexpr Rect kCuff{-8, -5.5, 16, 3};
constexpr double kCuffAlpha = 0.35;
}  // namespace paw

// The sparkle star's control points lie on the diagonals at this fraction of the radius.
constexpr double kStarWaist = 0.22;

}  // namespace

Path pawShape() { return Path::roundedRect(paw::kShape, paw::kCornerRadius); }

void drawPaw(Canvas& canvas, const ResolvedPalette& palette,
             const std::optional<PlatformColor>& sock) {
  const Path shape = pawShape();
  canvas.fill(shape, sock.value_or(palette.belly));
  if (sock) {
    SavedState clipped(canvas);
    canvas.clip(shape);
    canvas.fill(Path::rect(paw::kCuff), withAlpha(palette.dark, paw::kCuffAlpha));
  }
  canvas.stroke(shape, palette.outline, paw::kOutlineWidth);
  Path toes;
  for (const auto& line : paw::kToeLines) toes.addSegment(line[0], line[1]);
  canvas.stroke(toes, palette.outline, paw::kToeLineWidth);
}

Path sparkleStar(double r) {
  const double w = kStarWaist * r;
  return Path()
      .moveTo({0, -r})
      .quadTo({r, 0}, {w, -w})
      .quadTo({0, r}, {w, w})
      .quadTo({-r, 0}, {-w, w})
      .quadTo({0, -r}, {-w, -w})
      .close();
}

Path heartShape(double s) {
  return Path()
      .moveTo({0, 0.75 * s})
      .cubicTo({-s, -0.15 * s}, {-0.8 * s, 0.3 * s}, {-s, 0})
      .cubicTo({0, -0.25 * s}, {-s, -0.75 * s}, {-0.15 * s, -0.75 * s})
      .cubicTo({s, -0.15 * s}, {0.15 * s, -0.75 * s}, {s, -0.75 * s})
      .cubicTo({0, 0.75 * s}, {s, 0}, {0.8 * s, 0.3 * s})
      .close();
}

int markingCount(double density, int scale) {
  const double count = std::round(scale * density);
  if (!(count >= 1)) return 1;  // also NaN
  return static_cast<int>(std::min(count, static_cast<double>(scale)));
}

}  // namespace tailwick::render
