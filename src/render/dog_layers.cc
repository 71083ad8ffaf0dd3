#include "dog_drawing.h"

namespace tailwick::render {
namespace {

// The art faces right; facing left mirrors it across the canvas's middle.
constexpr double kCanvasWidth = 128;
// The squash keeps the feet on the ground.
constexpr Point kFeet{64, 108};
// Above this curl the dog lies curled up asleep.
constexpr double kCurledAbove = 0.55;

}  // namespace

void drawDogLayers(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                   const PetPose& pose) {
  {
    SavedState dog(canvas);
    if (!pose.facingRight) {
      canvas.translate(kCanvasWidth, 0);
      canvas.scale(-1, 1);
    }
    canvas.translate(kFeet);
    canvas.scale(pose.squashX, pose.squashY);
    canvas.translate(-kFeet.x, -kFeet.y);
    if (pose.sleepCurl > kCurledAbove) {
      drawSleepingPose(canvas, breed, palette, pose);
    } else {
      drawStandingPose(canvas, breed, palette, pose);
    }
  }
  drawEffects(canvas, palette, pose);
}

}  // namespace tailwick::render
