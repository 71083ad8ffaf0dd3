// The golden images of the vector dog: one per breed pattern and ear style, asleep, mirrored and
// with every coat option, drawn from hand-built breeds at 128 pixels. The test compares renders
// with the files in tests/render/golden; scripts/update-goldens rewrites them.
#pragma once

#include <string>
#include <vector>

#include "tailwick/pet/pet_pose.h"
#include "tailwick/render/breed_preset.h"

namespace tailwick::testing {

struct GoldenCase {
  std::string file;  // under tests/render/golden
  BreedPreset breed;
  PetPose pose;
};

inline constexpr int kGoldenSize = 128;

std::vector<GoldenCase> goldenCases();

}  // namespace tailwick::testing
