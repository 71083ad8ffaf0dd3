// The golden images of the vector dog: one per breed pattern and ear style, asleep, mirrored and
// with every coat option, dressed, typing and with effects, drawn from hand-built breeds at 128
// pixels; and one pup card. The test compares renders
// with the files in tests/render/golden; scripts/update-goldens rewrites them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_pose.h"

namespace tailwick::testing {

struct GoldenCase {
  std::string file;  // under tests/render/golden
  BreedPreset breed;
  PetPose pose;
};

inline constexpr int kGoldenSize = 128;

std::vector<GoldenCase> goldenCases();

// The golden pup card: its rows of text are compared loosely, as fonts differ between machines.
struct CardGolden {
  std::string file;
  BreedPreset breed;
  PetPose pose;
  std::string pupName;
  std::int64_t treatsToday = 0;
  std::int64_t waterCups = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  // Rows of the image (from the top) that hold text: [first, last) each.
  std::vector<std::pair<std::int64_t, std::int64_t>> textRows;
};

CardGolden cardGolden();

}  // namespace tailwick::testing
