// The overlays drawn over the finished dog, neither mirrored nor squashed: the ring that answers a
// click and the one effect the pose names. They move only with the pose's effect phase and click
// pulse.
#include <cmath>
#include <numbers>

#include "dog_drawing.h"

namespace tailwick::render {
namespace {

constexpr double kPi = std::numbers::pi;

// The fractional part with the sign of x: frac(2.3) = 0.3, frac(-0.3) = -0.3.
double frac(double x) { return x - std::trunc(x); }

// The click ring grows from radius 22 to 46 about the chest as the pulse fades, thinning and
// fading with it.
namespace ring {
constexpr double kMinPulse = 0.04;
constexpr Point kCentre{64, 74};
constexpr double kRadius = 22;
constexpr double kGrowth = 24;
constexpr double kAlpha = 0.65;
constexpr double kWidth = 2.6;
}  // namespace ring

// Two hearts rising on either side of the head, swaying, half a cycle apart.
namespace hearts {
struct Heart {
  double halfWidth;
  double x;
  double phaseShift;  // of the rise, in cycles
  double swayShift;   // of the sway, in radians
};
constexpr Heart kHearts[] = {{6.5, 28, 0, 0}, {5.2, 98, 0.5, 1}};
constexpr double kRiseRate = 0.8;
constexpr double kSwayRate = 4;
constexpr double kSway = 3.5;
constexpr double kBaseY = 44;
constexpr double kRise = 22;
}  // namespace hearts

// Two Z's drifting up and to the right of the head, the smaller half a cycle ahead.
namespace zzz {
struct Glyph {
  double phaseShift;
  double scale;
};
constexpr Glyph kGlyphs[] = {{0, 0.75}, {0.5, 1}};
constexpr double kRate = 0.45;
constexpr Point kStart{82, 58};
constexpr Point kDrift{14, -28};
constexpr Point kStroke[] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
constexpr double kAlpha = 0.85;
constexpr double kWidth = 2.4;
}  // namespace zzz

// Four specks of dirt kicked out to both sides from the ground.
namespace dirt {
constexpr int kCount = 4;
constexpr double kRate = 2.4;
constexpr double kStagger = 0.25;
constexpr double kLeftX = 48;
constexpr double kRightX = 80;
constexpr double kSpread = 18;
constexpr double kGroundY = 104;
constexpr double kHop = 14;
constexpr double kRadius = 2.2;
constexpr double kFade = 0.6;
}  // namespace dirt

// Speed lines at both sides and two twinkling stars above.
namespace zoomies {
constexpr double kAlpha = 0.85;
constexpr double kWidth = 2.4;
constexpr double kLineRate = 18;
constexpr double kLineSwing = 4;
struct SpeedLine {
  double fromX;
  double toX;
  double y;
};
constexpr SpeedLine kLeftLine{16, 27, 44};
constexpr SpeedLine kRightLine{101, 112, 52};
constexpr double kStarRate = 12;
constexpr double kStarSwell = 1.5;
constexpr Point kLeftStar{25, 28};
constexpr double kLeftStarRadius = 5;
constexpr Point kRightStar{103, 26};
constexpr double kRightStarRadius = 4.5;
}  // namespace zoomies

// A bobbing thought bubble with a question mark, up to the right.
namespace question {
constexpr double kBobRate = 4.5;
constexpr double kBob = 2.5;
constexpr Rect kBubble{91, 18, 18, 18};
constexpr double kOutlineWidth = 2.2;
constexpr Point kHookStart{97.5, 24.5};
constexpr Point kHookEnd{100.2, 28.5};
constexpr Point kHookControl1{98, 21.2};
constexpr Point kHookControl2{103.2, 21.5};
constexpr Rect kDot{99, 31, 2.4, 2.4};
}  // namespace question

// Two stars twinkling on either side of the head.
namespace sparkles {
constexpr double kRate = 8;
constexpr double kSwell = 1.5;
constexpr Point kLeft{26, 30};
constexpr double kLeftRadius = 5.5;
constexpr Point kRight{102, 34};
constexpr double kRightRadius = 4.8;
}  // namespace sparkles

// Focus glasses sit where the standing head's glasses sit, following its tilt and bounce.
namespace focus {
constexpr Point kHeadPivot{64, 68};
}  // namespace focus

// A water bowl on the ground to the right.
namespace bowl {
constexpr Point kStart{92, 97};
constexpr Step kSteps[] = {lineStep({114, 97}), lineStep({117, 107}), lineStep({89, 107})};
constexpr double kOutlineWidth = 2.3;
constexpr Rect kWater{93, 95, 20, 4.5};
constexpr PlatformColor kWaterColor{0.45, 0.82, 0.98, 0.95};
}  // namespace bowl

// A tennis ball bouncing on the ground to the left.
namespace ball {
constexpr double kBounceRate = 10;
constexpr double kBounce = 7;
constexpr Rect kBall{14, 94, 13, 13};
constexpr PlatformColor kColor{0.78, 0.95, 0.25, 1};
constexpr double kOutlineWidth = 2.2;
constexpr Point kSeamStart{16.5, 98};
constexpr Point kSeamEnd{24.5, 103};
constexpr Point kSeamControl{21, 101};
constexpr PlatformColor kSeamColor{1, 1, 1, 0.9};
constexpr double kSeamWidth = 1.5;
}  // namespace ball

Point lowered(Point point, double dy) { return {point.x, point.y + dy}; }
Rect lowered(Rect rect, double dy) { return {rect.x, rect.y + dy, rect.width, rect.height}; }

void fillAt(Canvas& canvas, const Path& shape, Point at, const PlatformColor& color) {
  SavedState frame(canvas);
  canvas.translate(at);
  canvas.fill(shape, color);
}

void drawClickRing(Canvas& canvas, const ResolvedPalette& palette, double pulse) {
  if (!(pulse > ring::kMinPulse)) return;
  const double r = ring::kRadius + ring::kGrowth * (1 - pulse);
  canvas.stroke(Path::ellipse({ring::kCentre.x - r, ring::kCentre.y - r, 2 * r, 2 * r}),
                withAlpha(palette.fxSecondary, ring::kAlpha * pulse), ring::kWidth * pulse,
                LineStyle::surfaceDefault);
}

void drawHearts(Canvas& canvas, const ResolvedPalette& palette, double p) {
  for (const hearts::Heart& heart : hearts::kHearts) {
    const double t = frac(hearts::kRiseRate * p + heart.phaseShift);
    const Point at{heart.x + hearts::kSway * std::sin(hearts::kSwayRate * p + heart.swayShift),
                   hearts::kBaseY - hearts::kRise * t};
    fillAt(canvas, heartShape(heart.halfWidth), at,
           withAlpha(palette.fxPrimary, std::sin(kPi * t)));
  }
}

void drawZzz(Canvas& canvas, const ResolvedPalette& palette, double p) {
  Path glyph;
  glyph.moveTo(zzz::kStroke[0]);
  for (int i = 1; i < 4; ++i) glyph.lineTo(zzz::kStroke[i]);
  for (const zzz::Glyph& z : zzz::kGlyphs) {
    const double t = frac(zzz::kRate * p + z.phaseShift);
    SavedState frame(canvas);
    canvas.translate(zzz::kStart.x + zzz::kDrift.x * t, zzz::kStart.y + zzz::kDrift.y * t);
    canvas.scale(z.scale, z.scale);
    canvas.stroke(glyph, withAlpha(palette.outline, zzz::kAlpha * std::sin(kPi * t)), zzz::kWidth);
  }
}

void drawDirt(Canvas& canvas, const ResolvedPalette& palette, double p) {
  for (int i = 0; i < dirt::kCount; ++i) {
    const double t = frac(dirt::kRate * p + dirt::kStagger * i);
    const double x =
        i % 2 == 0 ? dirt::kLeftX - dirt::kSpread * t : dirt::kRightX + dirt::kSpread * t;
    const double y = dirt::kGroundY - dirt::kHop * std::sin(kPi * t);
    canvas.fill(
        Path::ellipse({x - dirt::kRadius, y - dirt::kRadius, 2 * dirt::kRadius, 2 * dirt::kRadius}),
        withAlpha(palette.dark, 1 - dirt::kFade * t));
  }
}

void drawZoomies(Canvas& canvas, const ResolvedPalette& palette, double p) {
  const double swing = zoomies::kLineSwing * std::sin(zoomies::kLineRate * p);
  // The left line swings down while the right one swings up.
  const double leftY = zoomies::kLeftLine.y + swing;
  const double rightY = zoomies::kRightLine.y - swing;
  Path lines;
  lines.addSegment({zoomies::kLeftLine.fromX, leftY}, {zoomies::kLeftLine.toX, leftY});
  lines.addSegment({zoomies::kRightLine.fromX, rightY}, {zoomies::kRightLine.toX, rightY});
  canvas.stroke(lines, withAlpha(palette.fxSecondary, zoomies::kAlpha), zoomies::kWidth);
  const double twinkle = zoomies::kStarRate * p;
  fillAt(canvas, sparkleStar(zoomies::kLeftStarRadius + zoomies::kStarSwell * std::sin(twinkle)),
         zoomies::kLeftStar, palette.fxSecondary);
  fillAt(canvas, sparkleStar(zoomies::kRightStarRadius + zoomies::kStarSwell * std::cos(twinkle)),
         zoomies::kRightStar, palette.fxSecondary);
}

void drawQuestion(Canvas& canvas, const ResolvedPalette& palette, double p) {
  const double b = question::kBob * std::sin(question::kBobRate * p);
  const Path bubble = Path::ellipse(lowered(question::kBubble, b));
  canvas.fill(bubble, palette.fxSecondary);
  canvas.stroke(bubble, palette.outline, question::kOutlineWidth, LineStyle::surfaceDefault);
  const Path hook =
      Path()
          .moveTo(lowered(question::kHookStart, b))
          .cubicTo(lowered(question::kHookEnd, b), lowered(question::kHookControl1, b),
                   lowered(question::kHookControl2, b));
  canvas.stroke(hook, palette.outline, question::kOutlineWidth);
  canvas.fill(Path::ellipse(lowered(question::kDot, b)), palette.outline);
}

void drawSparkles(Canvas& canvas, const ResolvedPalette& palette, double p) {
  const double twinkle = sparkles::kRate * p;
  fillAt(canvas, sparkleStar(sparkles::kLeftRadius + sparkles::kSwell * std::sin(twinkle)),
         sparkles::kLeft, palette.fxSecondary);
  fillAt(canvas, sparkleStar(sparkles::kRightRadius + sparkles::kSwell * std::cos(twinkle)),
         sparkles::kRight, palette.fxSecondary);
}

void drawFocusGlasses(Canvas& canvas, const ResolvedPalette& palette, const PetPose& pose) {
  if (pose.accessory == DogAccessory::glasses) return;
  SavedState frame(canvas);
  canvas.translate(focus::kHeadPivot.x, focus::kHeadPivot.y + pose.headOffsetY);
  canvas.rotate(pose.headTilt);
  canvas.translate(-focus::kHeadPivot.x, -focus::kHeadPivot.y);
  drawGlasses(canvas, palette);
}

void drawWaterBowl(Canvas& canvas, const ResolvedPalette& palette) {
  const Path dish = Path::outline(bowl::kStart, bowl::kSteps);
  canvas.fill(dish, palette.collar);
  canvas.stroke(dish, palette.outline, bowl::kOutlineWidth);
  canvas.fill(Path::ellipse(bowl::kWater), bowl::kWaterColor);
}

void drawTennisBall(Canvas& canvas, const ResolvedPalette& palette, double p) {
  const double d = -ball::kBounce * std::abs(std::sin(ball::kBounceRate * p));  // up is negative
  const Path shape = Path::ellipse(lowered(ball::kBall, d));
  canvas.fill(shape, ball::kColor);
  canvas.stroke(shape, palette.outline, ball::kOutlineWidth, LineStyle::surfaceDefault);
  const Path seam = Path()
                        .moveTo(lowered(ball::kSeamStart, d))
                        .quadTo(lowered(ball::kSeamEnd, d), lowered(ball::kSeamControl, d));
  canvas.stroke(seam, ball::kSeamColor, ball::kSeamWidth, LineStyle::surfaceDefault);
}

}  // namespace

void drawEffects(Canvas& canvas, const ResolvedPalette& palette, const PetPose& pose) {
  drawClickRing(canvas, palette, pose.clickPulse);
  const double p = pose.fxPhase;
  switch (pose.fx) {
    case DogFX::none:
      break;
    case DogFX::hearts:
      drawHearts(canvas, palette, p);
      break;
    case DogFX::zzz:
      drawZzz(canvas, palette, p);
      break;
    case DogFX::dirt:
      drawDirt(canvas, palette, p);
      break;
    case DogFX::zoomies:
      drawZoomies(canvas, palette, p);
      break;
    case DogFX::question:
      drawQuestion(canvas, palette, p);
      break;
    case DogFX::sparkles:
      drawSparkles(canvas, palette, p);
      break;
    case DogFX::focusGlasses:
      drawFocusGlasses(canvas, palette, pose);
      break;
    case DogFX::waterBowl:
      drawWaterBowl(canvas, palette);
      break;
    case DogFX::tennisBall:
      drawTennisBall(canvas, palette, p);
      break;
  }
}

}  // namespace tailwick::render
