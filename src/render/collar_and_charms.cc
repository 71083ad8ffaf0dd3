// The collar band round the neck and the charm that hangs from it, swinging with the head's tilt
// and the tail.
#include "dog_drawing.h"

namespace tailwick::render {
namespace {

// The band: a curved strip from (48, 71.5) to (80, 71.5), sagging a little at the throat.
namespace band {
constexpr Point kStart{48, 71.5};
constexpr Step kSteps[] = {
    quadStep({80, 71.5}, {64, 77.5}),
    lineStep({78.5, 76.5}),
    quadStep({49.5, 76.5}, {64, 82}),
};
constexpr double kOutlineWidth = 2.3;
}  // namespace band

// The charms hang from the middle of the band at (64, 78.5); the heart and the star hang a little
// lower so that their top point meets the band.
namespace charm {
constexpr Point kHook{64, 78.5};
constexpr double kPendantDrop = 2.6;

constexpr Rect kTag{-3.5, -1, 7, 7};
constexpr double kTagOutlineWidth = 2;

constexpr Rect kBoneShaft{-5.2, 0.4, 10.4, 4.2};
constexpr double kBoneCornerRadius = 2.1;
constexpr Rect kBoneKnobs[] = {
    {-6.2, -0.6, 3.4, 3.4}, {-6.2, 2.2, 3.4, 3.4}, {2.8, -0.6, 3.4, 3.4}, {2.8, 2.2, 3.4, 3.4}};
constexpr double kBoneOutlineWidth = 1.6;

constexpr double kHeartHalfWidth = 4;
constexpr double kStarRadius = 4.6;

constexpr Rect kBell{-3.6, -0.5, 7.2, 7.2};
constexpr double kBellOutlineWidth = 1.9;
constexpr Rect kBellSlot{-1.1, 3.2, 2.2, 2.2};
}  // namespace charm

void drawCharm(Canvas& canvas, const ResolvedPalette& palette, CollarCharm which) {
  switch (which) {
    case CollarCharm::tag: {
      const Path tag = Path::ellipse(charm::kTag);
      canvas.fill(tag, palette.gold);
      canvas.stroke(tag, palette.outline, charm::kTagOutlineWidth);
      break;
    }
    case CollarCharm::bone: {
      const Path shaft = Path::roundedRect(charm::kBoneShaft, charm::kBoneCornerRadius);
      canvas.fill(shaft, palette.gold);
      Path knobs;
      for (const Rect& knob : charm::kBoneKnobs) knobs.addEllipse(knob);
      canvas.fill(knobs, palette.gold);
      canvas.stroke(shaft, palette.outline, charm::kBoneOutlineWidth);
      break;
    }
    case CollarCharm::heart: {
      SavedState pendant(canvas);
      canvas.translate(0, charm::kPendantDrop);
      canvas.fill(heartShape(charm::kHeartHalfWidth), palette.gold);
      break;
    }
    case CollarCharm::star: {
      SavedState pendant(canvas);
      canvas.translate(0, charm::kPendantDrop);
      canvas.fill(sparkleStar(charm::kStarRadius), palette.gold);
      break;
    }
    case CollarCharm::bell: {
      const Path bell = Path::ellipse(charm::kBell);
      canvas.fill(bell, palette.gold);
      canvas.stroke(bell, palette.outline, charm::kBellOutlineWidth);
      canvas.fill(Path::ellipse(charm::kBellSlot), palette.outline);
      break;
    }
  }
}

}  // namespace

void drawCollar(Canvas& canvas, const ResolvedPalette& palette, CollarCharm charm, double swing) {
  const Path strip = Path::outline(band::kStart, band::kSteps);
  canvas.fill(strip, palette.collar);
  canvas.stroke(strip, palette.outline, band::kOutlineWidth);

  SavedState frame(canvas);
  canvas.translate(charm::kHook);
  canvas.rotate(swing);
  drawCharm(canvas, palette, charm);
}

}  // namespace tailwick::render
