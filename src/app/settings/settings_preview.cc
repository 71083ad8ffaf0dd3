/*
 * Turns a profile and a picked mood into what draws the preview dog. The mood's table row supplies
 * posture, expression and effect; the profile then supplies the dress and decides whether the
 * row's typing values are used at all.
 */
#include "settings_preview.h"

#include <algorithm>

namespace tailwick::app {
namespace {

// The effect overlays are shown a third of the way into their loop, where each is in full view.
constexpr double kPreviewFxPhase = 0.3;
// The key the typing paw strikes.
constexpr std::int64_t kPreviewKey = 7;

const PreviewMoodRow& moodRow(PreviewMood mood) {
  const auto found = std::find_if(std::begin(kPreviewMoods), std::end(kPreviewMoods),
                                  [&](const PreviewMoodRow& row) { return row.mood == mood; });
  // A mood without a row falls back to the first one, idle, so the pose always comes from a real
  // row.
  return found == std::end(kPreviewMoods) ? kPreviewMoods[0] : *found;
}

}  // namespace

PetPose previewPose(const DogProfile& profile, PreviewMood mood) {
  const PreviewMoodRow& row = moodRow(mood);
  PetPose pose;
  pose.state = row.state;
  pose.expression = row.expression;
  pose.fx = row.fx;
  pose.fxPhase = row.fx == DogFX::none ? 0 : kPreviewFxPhase;
  pose.tailAngle = row.tailAngle;
  pose.tongueOut = row.tongueOut;
  pose.sleepCurl = row.sleepCurl;
  // Without the mini keyboard these three fields keep PetPose's own defaults, even in the typing
  // mood.
  if (profile.showMiniKeyboard) {
    pose.keyboardProgress = row.keyboardProgress;
    pose.leftKeyStrike = row.leftKeyStrike;
    pose.activeKeyIndex = row.keyboardProgress > 0 ? kPreviewKey : 0;
  }
  pose.accessory = profile.accessory;
  pose.keyboardTheme = profile.keyboardTheme;
  pose.coatPattern = profile.coatPattern;
  pose.facingRight = profile.defaultFacingRight;
  pose.showGroundShadow = profile.showGroundShadow;
  return pose;
}

PreviewLook previewLook(const DogProfile& profile, const LoadedSpecs& specs) {
  return {profile.resolvedBreed(specs), profile.paletteOverrides()};
}

}  // namespace tailwick::app
