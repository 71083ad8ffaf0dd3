// A contact sheet of vector-dog renders: labelled cells in titled sections, on one image, for
// looking at many poses, breeds and coat options side by side.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/platform/result.h"
#include "tailwick/render/rgba_image.h"

namespace tailwick {

// The texts of a pup card shown in a cell.
struct SheetCard {
  std::string pupName;
  std::int64_t treatsToday = 0;
  std::int64_t waterCups = 0;
};

struct SheetCell {
  std::string label;
  BreedPreset breed;
  std::map<std::string, std::string> paletteOverrides;
  PetPose pose;
  // When set, the cell shows the pup card of the pose, fitted into the cell, instead of the dog.
  std::optional<SheetCard> card;
};

struct SheetSection {
  std::string title;
  std::vector<SheetCell> cells;
};

// Each section starts a new row under its title; its cells follow in rows of `columns`, each dog
// rendered at `cellSize` pixels with its label below, on an opaque light background. Fails with
// "the sheet would be W x H pixels, more than 4096 on a side" when it would not fit one image,
// and with "cells must be 64 to 1024 pixels and columns 1 to 32" for such sizes.
Result<RGBAImage> renderContactSheet(std::span<const SheetSection> sections, std::int64_t cellSize,
                                     std::int64_t columns);

}  // namespace tailwick
