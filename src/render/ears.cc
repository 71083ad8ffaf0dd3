// The dog's ears: floppy ears that hang over the head, or upright pointy and radar ears that stand
// behind it; the lift turns them up (positive) or flattens them (negative).
#include <optional>

#include "dog_drawing.h"
#include "tailwick/render/accent_color.h"

namespace tailwick::render {
namespace {

// Floppy ears hang from the sides of the crown; lifting swings their tips outward.
namespace floppy {
constexpr Point kLeftRoot{40, 41};
constexpr Point kRightRoot{88, 41};
constexpr double kLiftTurn = 0.35;
constexpr double kRestTurn = 0.18;
constexpr double kOutlineWidth = 2.9;
constexpr Rect kTipTint{-14, 12, 28, 14};

constexpr Point kLeftStart{2, -2};
constexpr Step kLeftOutline[] = {
    cubicStep({-9, 18}, {-8, -2}, {-12, 10}),
    cubicStep({4, 16}, {-6, 24}, {2, 23}),
    quadStep({2, -2}, {5, 6}),
};
constexpr Point kRightStart{-2, -2};
constexpr Step kRightOutline[] = {
    cubicStep({9, 18}, {8, -2}, {12, 10}),
    cubicStep({-4, 16}, {6, 24}, {-2, 23}),
    quadStep({-2, -2}, {-5, 6}),
};
}  // namespace floppy

// Upright ears stand on the crown, splayed outward by a style's own angle; lifting brings them
// together. Each outline rises from its base to a tip whose x leans outward (its sign is the side).
namespace upright {
constexpr Point kLeftRoot{47, 35};
constexpr Point kRightRoot{81, 35};
constexpr double kLiftTurn = 0.22;
constexpr double kOutlineWidth = 3;

struct Outline {
  Point start;
  Point tip;  // tip.x is multiplied by the side: -1 left, +1 right
  Point control1;
  Point end;
  Point control2;
};

struct Shape {
  EarStyle style;
  double splay;
  Outline outer;
  Rect tipTint;
  Outline inner;
};

// Radar ears are pointy ears 1.16 times as wide and 1.28 times as tall.
constexpr Shape kShapes[] = {
    {EarStyle::pointy,
     0.08,
     {{-6.875, 3}, {1.5, -19}, {-6.5, -12.35}, {7.75, 3}, {7.25, -12.35}},
     {-12.5, -21, 25, 8.36},
     {{-3.25, 0}, {1, -12.54}, {-3, -8.36}, {3.75, 0}, {3.5, -8.36}}},
    {EarStyle::radar,
     0.14,
     {{-7.975, 3}, {1.5, -24.32}, {-7.54, -15.808}, {8.99, 3}, {8.41, -15.808}},
     {-14.5, -26.32, 29, 10.7008},
     {{-3.77, 0}, {1, -16.0512}, {-3.48, -10.7008}, {4.35, 0}, {4.06, -10.7008}}},
};

Path path(const Outline& outline, double side) {
  return Path()
      .moveTo(outline.start)
      .quadTo({outline.tip.x * side, outline.tip.y}, outline.control1)
      .quadTo(outline.end, outline.control2)
      .close();
}
}  // namespace upright

void drawFloppyEar(Canvas& canvas, const ResolvedPalette& palette, const Path& ear,
                   const std::optional<PlatformColor>& tint) {
  canvas.fill(ear, palette.dark);
  if (tint) {
    SavedState clipped(canvas);
    canvas.clip(ear);
    canvas.fill(Path::rect(floppy::kTipTint), *tint);
  }
  canvas.stroke(ear, palette.outline, floppy::kOutlineWidth);
}

void drawUprightEar(Canvas& canvas, const ResolvedPalette& palette, const upright::Shape& shape,
                    double side, const std::optional<PlatformColor>& tint) {
  const Path outer = upright::path(shape.outer, side);
  canvas.fill(outer, palette.primary);
  if (tint) {
    SavedState clipped(canvas);
    canvas.clip(outer);
    canvas.fill(Path::rect(shape.tipTint), *tint);
  }
  canvas.fill(upright::path(shape.inner, side), palette.secondary);
  canvas.stroke(outer, palette.outline, upright::kOutlineWidth);
}

}  // namespace

void drawEars(Canvas& canvas, EarStyle style, const ResolvedPalette& palette,
              const std::optional<CoatPatternConfig>& coat, double lift) {
  const bool tinted = coat && coat->earTipsTint;
  if (style == EarStyle::floppy) {
    const std::optional<PlatformColor> tint =
        tinted ? std::optional(accentColor(coat, palette.secondary)) : std::nullopt;
    const double turn = floppy::kLiftTurn * lift + floppy::kRestTurn;
    {
      SavedState frame(canvas);
      canvas.translate(floppy::kLeftRoot);
      canvas.rotate(turn);
      drawFloppyEar(canvas, palette, Path::outline(floppy::kLeftStart, floppy::kLeftOutline), tint);
    }
    SavedState frame(canvas);
    canvas.translate(floppy::kRightRoot);
    canvas.rotate(-turn);
    drawFloppyEar(canvas, palette, Path::outline(floppy::kRightStart, floppy::kRightOutline), tint);
    return;
  }

  const std::optional<PlatformColor> tint =
      tinted ? std::optional(accentColor(coat, palette.dark)) : std::nullopt;
  for (const upright::Shape& shape : upright::kShapes) {
    if (shape.style != style) continue;
    const double turn = upright::kLiftTurn * lift - shape.splay;
    {
      SavedState frame(canvas);
      canvas.translate(upright::kLeftRoot);
      canvas.rotate(turn);
      drawUprightEar(canvas, palette, shape, -1, tint);
    }
    SavedState frame(canvas);
    canvas.translate(upright::kRightRoot);
    canvas.rotate(-turn);
    drawUprightEar(canvas, palette, shape, 1, tint);
  }
}

}  // namespace tailwick::render
