// What one picture of the vector dog depends on, and nothing else: two equal keys are drawn as
// byte-identical pictures, so a front end that kept the last picture need not draw it again.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_pose.h"

namespace tailwick {

struct DogPictureKey {
  BreedPreset breed;
  std::map<std::string, std::string> paletteOverrides;
  // The pose as the renderer reads it: its animation clock only while something drawn follows
  // the clock (the tongue's wobble), and 0 otherwise.
  PetPose pose;
  // The buffer side the picture is drawn at.
  std::int64_t pixelSize = 0;

  bool operator==(const DogPictureKey&) const = default;
};

// The key of what ChibiDogRenderer::renderRGBA(breed, paletteOverrides, pose, pixelSize) draws.
DogPictureKey dogPictureKey(const BreedPreset& breed,
                            const std::map<std::string, std::string>& paletteOverrides,
                            const PetPose& pose, std::int64_t pixelSize);

}  // namespace tailwick
