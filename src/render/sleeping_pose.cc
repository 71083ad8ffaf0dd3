// The sleeping dog, curled up: a round loaf of a body, the tail tucked at its end, the head
// resting on the front and one paw peeking out. No collar, accessory or keyboard.
#include <cmath>
#include <numbers>

#include "dog_drawing.h"

namespace tailwick::render {
namespace {

// Breathing in sleep: the loaf's top rises by this fraction of the breath.
constexpr double kBreathAmplitude = 1.3;
constexpr double kBodyBreathing = 0.6;

// The curled body: a rounded loaf whose top moves with the breath.
namespace body {
constexpr double kLeft = 34;
constexpr double kTop = 74;
constexpr double kWidth = 62;
constexpr double kHeight = 32;
constexpr double kCornerRadius = 16;
constexpr double kOutlineWidth = 3;
constexpr Rect kCoat{30, 72, 70, 36};
constexpr Rect kBelly{42, 88, 42, 18};
constexpr Rect kSpottedMarks[] = {{68, 78, 10, 8}, {78, 86, 8, 7}};
}  // namespace body

// The tail tucked against the loaf's back end.
namespace tail {
constexpr Point kRoot{88, 92};
constexpr Rect kShape{-10, -9, 18, 14};
constexpr double kOutlineWidth = 2.8;
}  // namespace tail

// The head rests on the front of the loaf, a little smaller and turned slightly down; the ears
// lie flat.
namespace head {
constexpr Point kPlace{54, 77};
constexpr double kBreathRise = 0.4;
constexpr double kScale = 0.9;
constexpr double kTurn = 0.1;
constexpr Point kAnchor{64, 54};
constexpr double kEarLift = -0.65;
}  // namespace head

constexpr Point kFrontPaw{42, 102};

}  // namespace

void drawSleepingPose(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                      const PetPose& pose) {
  const double breath = kBreathAmplitude * std::sin(std::numbers::pi * pose.breathPhase);
  const double rise = kBodyBreathing * breath;

  const Path loaf = Path::roundedRect(
      {body::kLeft, body::kTop - rise, body::kWidth, body::kHeight + rise}, body::kCornerRadius);
  {
    SavedState clipped(canvas);
    canvas.clip(loaf);
    canvas.fill(Path::rect(body::kCoat), palette.primary);
    canvas.fill(Path::ellipse(body::kBelly), palette.belly);
    if (breed.pattern == coat::kSpotted) {
      for (const Rect& mark : body::kSpottedMarks) {
        canvas.fill(Path::ellipse(mark), palette.secondary);
      }
    }
  }
  canvas.stroke(loaf, palette.outline, body::kOutlineWidth);

  {
    SavedState frame(canvas);
    canvas.translate(tail::kRoot);
    canvas.rotate(pose.tailAngle);
    const Path tailShape = Path::ellipse(tail::kShape);
    canvas.fill(tailShape, palette.secondary);
    canvas.stroke(tailShape, palette.outline, tail::kOutlineWidth);
  }

  {
    SavedState headGroup(canvas);
    canvas.translate(head::kPlace.x, head::kPlace.y + head::kBreathRise * breath);
    canvas.scale(head::kScale, head::kScale);
    canvas.rotate(head::kTurn);
    canvas.translate(-head::kAnchor.x, -head::kAnchor.y);
    drawEarsAndHead(canvas, breed, palette, pose.coatPattern, head::kEarLift);
    drawFace(canvas, breed, palette, pose);
  }

  SavedState frame(canvas);
  canvas.translate(kFrontPaw);
  drawPaw(canvas, palette, std::nullopt);
}

}  // namespace tailwick::render
