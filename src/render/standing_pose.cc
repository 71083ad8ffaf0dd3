// The standing dog: tail, body with its coat markings, paws, then the head group. The art faces
// right; mirroring and squash are applied by the caller.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "dog_drawing.h"
#include "tailwick/render/accent_color.h"

namespace tailwick::render {
namespace {

// Breathing: a sine over the breath phase swells the hips and lifts the head.
constexpr double kBreathAmplitude = 1.1;

// Dragging lifts the dog, swings it about its chest and stretches it tall and thin.
namespace drag {
constexpr double kLift = 6;
constexpr double kMinBlend = 0.005;
constexpr Point kPivot{64, 62};
constexpr double kNarrowing = 0.1;
constexpr double kStretch = 0.15;
}  // namespace drag

// The tail hangs from the rump; it rises and turns with the stretching bow and follows the head's
// bounce at a little under half its height.
namespace tail {
constexpr Point kRoot{84, 92};
constexpr double kBowRise = 6;
constexpr double kBowTurn = 0.35;
constexpr double kBounceFollow = 0.45;
constexpr double kOutlineWidth = 2.9;

constexpr Step kCurledSteps[] = {
    cubicStep({13, -14}, {14, 4}, {22, -8}),
    cubicStep({3, -8}, {6, -18}, {-1, -12}),
};
constexpr Step kSweepingSteps[] = {
    cubicStep({19, -13}, {10, 4}, {20, -4}),
    cubicStep({0, -5}, {15, -18}, {5, -12}),
};

struct Shape {
  TailStyle style;
  Point start;
  std::span<const Step> steps;  // none: the tail is `ellipse`
  Rect ellipse;
  PlatformColor ResolvedPalette::*fill;
  std::optional<Rect> tip;  // painted in the secondary colour, clipped to the tail
};

constexpr Shape kShapes[] = {
    {TailStyle::curled, {-2, 2}, kCurledSteps, {}, &ResolvedPalette::primary, Rect{3, -18, 14, 11}},
    {TailStyle::bob, {}, {}, {-2, -8, 13, 13}, &ResolvedPalette::belly, std::nullopt},
    {TailStyle::sweeping,
     {-2, 2},
     kSweepingSteps,
     {},
     &ResolvedPalette::primary,
     Rect{10, -18, 12, 12}},
};
}  // namespace tail

// The stretching bow (a play bow) leans the body forward about its front feet.
namespace bow {
constexpr double kMinBow = 0.02;
constexpr Point kPivot{64, 102};
constexpr double kWiden = 0.12;
constexpr double kFlatten = 0.1;
constexpr double kLean = 0.14;
}  // namespace bow

// The pear-shaped body from the neck line (y = 69) to the belly's lowest point (64, 105); its
// hips at x = 42 and 86 move out by this fraction of the breath on each side.
namespace body {
constexpr double kBounceFollow = 0.45;
constexpr double kHipBreathing = 0.6;
constexpr double kOutlineWidth = 3;
constexpr Rect kCoat{34, 66, 60, 46};
constexpr Rect kBellyPatch{50, 72, 28, 34};
constexpr Rect kBackSaddle{40, 69, 48, 22};
constexpr Rect kBellyShade{38, 98, 52, 14};
constexpr double kBellyShadeAlpha = 0.22;

// Markings of the breed patterns that reach the body.
constexpr Rect kSpottedMarks[] = {{41, 80, 9, 8}, {76, 86, 10, 9}, {44, 94, 7, 6}};
constexpr Rect kTuxedoShirt{53, 74, 22, 28};
constexpr Rect kCorgiBib{47, 71, 34, 24};

// The user's spots, in the order they appear as the density grows.
constexpr Rect kSpots[] = {{44, 79, 7, 6}, {76, 82, 8, 7}, {46, 92, 6, 5},
                           {75, 94, 7, 6}, {57, 89, 5, 5}, {67, 78, 6, 5}};
constexpr int kMaxSpots = 6;
constexpr double kSpotAlpha = 0.85;
constexpr double kMinSpotDensity = 0.02;

Path outline(double breath) {
  const double u = kHipBreathing * breath;
  const double left = 42 - u;
  const double right = 86 + u;
  return Path()
      .moveTo({51, 69})
      .lineTo({77, 69})
      .cubicTo({right, 95}, {84, 74}, {right + 1, 84})
      .cubicTo({64, 105}, {right, 103}, {75, 105})
      .cubicTo({left, 95}, {53, 105}, {left, 103})
      .cubicTo({51, 69}, {left - 1, 84}, {44, 74})
      .close();
}
}  // namespace body

// The collar charm swings with the tail and the head's tilt; the keyboard is drawn from the first
// small step of its slide in.
namespace dressing {
constexpr double kTailSwing = 0.15;
constexpr double kTiltSwing = 0.6;
constexpr double kMinKeyboard = 0.02;
}  // namespace dressing

// Paws: on the keys while typing, else standing, with the hind paws fading in while dragged.
namespace paws {
constexpr double kTypingKeyboard = 0.25;
constexpr Point kTypingLeft{47, 95.5};
constexpr Point kTypingRight{81, 95.5};
constexpr double kStrikeDrop = 3.8;
constexpr double kLiftRise = 4.5;
constexpr double kStrikeTurn = 0.16;
constexpr double kTypingTurn = 0.1;

constexpr double kMinHindBlend = 0.02;
constexpr double kHindY = 103;
constexpr double kHindDrop = 7.5;  // per unit of drag
constexpr double kHindLeftX = 46;
constexpr double kHindRightX = 82;
constexpr double kHindLift = 3;
constexpr double kHindSplay = 0.18;
// No part of a paw, outline included, lies farther than this from its frame's origin.
constexpr double kReach = 12;

constexpr double kFrontY = 102;
constexpr double kFrontDrop = 6.5;  // per unit of drag
constexpr double kFrontBowDrop = 1.5;
constexpr double kFrontLeftX = 51;
constexpr double kFrontRightX = 77;
constexpr double kFrontDragInset = 1.5;
constexpr double kFrontBowReach = 7;
constexpr double kDraggedLiftReach = 3.2;
constexpr double kStandingLiftRise = 6.5;
constexpr double kDragSplay = 0.14;
constexpr double kLiftTurn = 0.24;
constexpr double kBowTurn = 0.18;
}  // namespace paws

// The head pivots about the neck at (64, 68); it bobs with the breath and dips with the bow.
namespace head {
constexpr Point kPivot{64, 68};
constexpr double kBowShift = 3;
constexpr double kBowDip = 8;
constexpr double kBreathRise = 0.4;
}  // namespace head

void drawTail(Canvas& canvas, TailStyle style, const ResolvedPalette& palette) {
  for (const tail::Shape& shape : tail::kShapes) {
    if (shape.style != style) continue;
    const Path path = shape.steps.empty() ? Path::ellipse(shape.ellipse)
                                          : Path::outline(shape.start, shape.steps);
    canvas.fill(path, palette.*shape.fill);
    if (shape.tip) {
      SavedState clipped(canvas);
      canvas.clip(path);
      canvas.fill(Path::ellipse(*shape.tip), palette.secondary);
    }
    canvas.stroke(path, palette.outline, tail::kOutlineWidth);
  }
}

// The accent colour for spots and saddle: only a set accent replaces the dark coat colour.
PlatformColor markingColor(const CoatPatternConfig& coat, const ResolvedPalette& palette) {
  return coat.customAccentHex ? accentColor(coat, palette.secondary) : palette.dark;
}

void drawBody(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
              const PetPose& pose, double breath) {
  const std::optional<CoatPatternConfig>& coat = pose.coatPattern;
  const Path outline = body::outline(breath);
  {
    ClippedLayer clipped(canvas, outline);
    canvas.fill(Path::rect(body::kCoat), palette.primary);
    if (!coat || coat->bellyPatch) canvas.fill(Path::ellipse(body::kBellyPatch), palette.belly);
    if (coat && coat->backSaddle) {
      canvas.fill(Path::ellipse(body::kBackSaddle), markingColor(*coat, palette));
    }
    if (breed.pattern == coat::kSpotted) {
      for (const Rect& mark : body::kSpottedMarks)
        canvas.fill(Path::ellipse(mark), palette.secondary);
    } else if (breed.pattern == coat::kTuxedo) {
      canvas.fill(Path::ellipse(body::kTuxedoShirt), palette.secondary);
    } else if (breed.pattern == coat::kCorgiBib) {
      canvas.fill(Path::ellipse(body::kCorgiBib), palette.belly);
    }
    if (coat && coat->spotDensity > body::kMinSpotDensity) {
      const PlatformColor spot = withAlpha(markingColor(*coat, palette), body::kSpotAlpha);
      const int count = markingCount(coat->spotDensity, body::kMaxSpots);
      for (int i = 0; i < count; ++i) canvas.fill(Path::ellipse(body::kSpots[i]), spot);
    }
    canvas.fill(Path::ellipse(body::kBellyShade), withAlpha(palette.dark, body::kBellyShadeAlpha));
  }
  canvas.stroke(outline, palette.outline, body::kOutlineWidth);
}

void drawPawAt(Canvas& canvas, const ResolvedPalette& palette, Point at, double turn,
               const std::optional<PlatformColor>& sock) {
  SavedState frame(canvas);
  canvas.translate(at);
  canvas.rotate(turn);
  drawPaw(canvas, palette, sock);
}

void drawPaws(Canvas& canvas, const ResolvedPalette& palette, const PetPose& pose, double bow) {
  const std::optional<CoatPatternConfig>& coat = pose.coatPattern;
  std::optional<PlatformColor> frontSock;
  std::optional<PlatformColor> hindSock;
  if (coat && coat->pawSocks != PawSocksStyle::none) {
    const PlatformColor sock =
        coat->customAccentHex ? accentColor(coat, palette.secondary) : palette.highlight;
    frontSock = sock;
    if (coat->pawSocks == PawSocksStyle::allFour) hindSock = sock;
  }
  const double left = pose.pawLeftLift;
  const double right = pose.pawRightLift;

  if (pose.keyboardProgress > paws::kTypingKeyboard) {
    const double leftStrike = pose.leftKeyStrike;
    const double rightStrike = pose.rightKeyStrike;
    drawPawAt(canvas, palette,
              {paws::kTypingLeft.x, paws::kTypingLeft.y + paws::kStrikeDrop * leftStrike -
                                        paws::kLiftRise * std::max(left, 0.0)},
              -paws::kStrikeTurn * leftStrike - paws::kTypingTurn, frontSock);
    drawPawAt(canvas, palette,
              {paws::kTypingRight.x, paws::kTypingRight.y + paws::kStrikeDrop * rightStrike -
                                         paws::kLiftRise * std::max(right, 0.0)},
              paws::kStrikeTurn * rightStrike + paws::kTypingTurn, frontSock);
    return;
  }

  const double d = pose.dragBlend;
  if (d > paws::kMinHindBlend) {
    const double y0 = paws::kHindY + paws::kHindDrop * d;
    const Point leftHind{paws::kHindLeftX, y0 + paws::kHindLift * right};
    const Point rightHind{paws::kHindRightX, y0 + paws::kHindLift * left};
    // The group's memory covers only the paws' reach, not the whole canvas.
    SavedState reach(canvas);
    const double top = std::min(leftHind.y, rightHind.y) - paws::kReach;
    const double bottom = std::max(leftHind.y, rightHind.y) + paws::kReach;
    canvas.clipAround(Rect{leftHind.x - paws::kReach, top,
                           rightHind.x - leftHind.x + 2 * paws::kReach, bottom - top});
    // One group: each hind paw's fill, cuff and outline fade as one shape, none showing through
    // another.
    TransparencyGroup faded(canvas, d);
    drawPawAt(canvas, palette, leftHind, -paws::kHindSplay * d, hindSock);
    drawPawAt(canvas, palette, rightHind, paws::kHindSplay * d, hindSock);
  }
  const double k = paws::kDraggedLiftReach * d - paws::kStandingLiftRise * (1 - d);
  const double base = paws::kFrontY + paws::kFrontDrop * d + paws::kFrontBowDrop * bow;
  drawPawAt(
      canvas, palette,
      {paws::kFrontLeftX + paws::kFrontDragInset * d - paws::kFrontBowReach * bow, base + k * left},
      paws::kDragSplay * d - paws::kLiftTurn * left * (1 - d) - paws::kBowTurn * bow, frontSock);
  drawPawAt(canvas, palette,
            {paws::kFrontRightX - paws::kFrontDragInset * d + paws::kFrontBowReach * bow,
             base + k * right},
            -paws::kDragSplay * d + paws::kLiftTurn * right * (1 - d) + paws::kBowTurn * bow,
            frontSock);
}

}  // namespace

void drawStandingPose(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                      const PetPose& pose) {
  const double breath = kBreathAmplitude * std::sin(std::numbers::pi * pose.breathPhase);
  const double bowAmount = pose.stretchBow;
  const double d = pose.dragBlend;

  {
    SavedState dragged(canvas);
    canvas.translate(0, -drag::kLift * d);
    if (d > drag::kMinBlend) {
      canvas.translate(drag::kPivot);
      canvas.rotate(pose.facingRight ? -pose.dragSwing * d : pose.dragSwing * d);
      canvas.scale(1 - drag::kNarrowing * d, 1 + drag::kStretch * d);
      canvas.translate(-drag::kPivot.x, -drag::kPivot.y);
    }

    {
      SavedState frame(canvas);
      canvas.translate(tail::kRoot.x, tail::kRoot.y - tail::kBowRise * bowAmount +
                                          tail::kBounceFollow * pose.headOffsetY);
      canvas.rotate(pose.tailAngle - tail::kBowTurn * bowAmount);
      drawTail(canvas, breed.tailStyle, palette);
    }

    SavedState bodyScope(canvas);
    canvas.translate(0, body::kBounceFollow * pose.headOffsetY);
    if (bowAmount > bow::kMinBow) {
      canvas.translate(bow::kPivot);
      canvas.scale(1 + bow::kWiden * bowAmount, 1 - bow::kFlatten * bowAmount);
      canvas.rotate(-bow::kLean * bowAmount);
      canvas.translate(-bow::kPivot.x, -bow::kPivot.y);
    }
    drawBody(canvas, breed, palette, pose, breath);

    const CollarCharm charm = pose.coatPattern ? pose.coatPattern->collarCharm : CollarCharm::tag;
    drawCollar(canvas, palette, charm,
               dressing::kTailSwing * pose.tailAngle + dressing::kTiltSwing * pose.headTilt);
    drawBodyAccessory(canvas, pose.accessory, palette);
    if (pose.keyboardProgress > dressing::kMinKeyboard) drawMiniKeyboard(canvas, palette, pose);

    drawPaws(canvas, palette, pose, bowAmount);
  }

  SavedState headGroup(canvas);
  canvas.translate(head::kPivot.x - head::kBowShift * bowAmount,
                   head::kPivot.y - drag::kLift * d + pose.headOffsetY +
                       head::kBreathRise * breath + head::kBowDip * bowAmount);
  canvas.rotate(pose.headTilt);
  canvas.translate(-head::kPivot.x, -head::kPivot.y);
  drawEarsAndHead(canvas, breed, palette, pose.coatPattern, pose.earLift);
  drawFace(canvas, breed, palette, pose);
  drawHeadAccessory(canvas, pose.accessory, palette);
}

}  // namespace tailwick::render
