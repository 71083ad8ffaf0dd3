// The settings window's preview: the dog of the profile being edited, in a mood the user picks,
// so a coat colour or an accessory can be judged on a happy, sleeping or typing dog.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tailwick/pet/pet_pose.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick::app {

enum class PreviewMood { idle, happy, sleeping, typing, thinking };

// The pose of a mood, in the order the picker lists them.
struct PreviewMoodRow {
  PreviewMood mood;
  std::string_view label;
  PetState state;
  DogExpression expression;
  DogFX fx;
  double tailAngle;
  double tongueOut;
  double sleepCurl;
  double keyboardProgress;  // the mini keyboard, when the profile shows it
  double leftKeyStrike;
};
inline constexpr PreviewMoodRow kPreviewMoods[] = {
    {PreviewMood::idle, "Idle", PetState::idle, DogExpression::normal, DogFX::none, 0, 0, 0, 0, 0},
    {PreviewMood::happy, "Happy", PetState::petHappy, DogExpression::happy, DogFX::hearts, 0.35,
     0.6, 0, 0, 0},
    {PreviewMood::sleeping, "Sleeping", PetState::sleep, DogExpression::sleep, DogFX::zzz, 0.05, 0,
     1, 0, 0},
    {PreviewMood::typing, "Typing", PetState::typingBounce, DogExpression::alert, DogFX::none, 0.2,
     0, 0, 1, 0.8},
    {PreviewMood::thinking, "Thinking", PetState::idle, DogExpression::thinking, DogFX::question, 0,
     0, 0, 0, 0},
};

// The pose of `mood` dressed as `profile` dresses the dog: accessory, coat pattern, keyboard
// theme, facing and ground shadow; the mini keyboard only when the profile shows it.
PetPose previewPose(const DogProfile& profile, PreviewMood mood);

// What the renderer needs besides the pose: the breed with the profile's style overrides, and
// its colour overrides.
struct PreviewLook {
  BreedPreset breed;
  std::map<std::string, std::string> paletteOverrides;
};
PreviewLook previewLook(const DogProfile& profile, const LoadedSpecs& specs);

}  // namespace tailwick::app
