// "Save pup card": a picture of the dog as it is now, saved as a PNG in the user's pictures folder
// ($XDG_PICTURES_DIR from user-dirs.dirs, else ~/Pictures), under a name with the date and time
// so no earlier card is overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/platform/result.h"
#include "tailwick/render/rgba_image.h"
#include "tailwick/wellness/date_time.h"

namespace tailwick::app {

// "tailwick-pup-card-20250301-142530.png" in `folder`, for the local time of `now`.
std::filesystem::path pupCardPath(const std::filesystem::path& folder, DateTime now);

// What the card shows: the dog as it is now, its name and breed, and the day's wellness counts.
struct PupCardContent {
  BreedPreset breed;
  std::map<std::string, std::string> paletteOverrides;
  PetPose pose;
  std::string pupName;
  std::int64_t treatsToday = 0;
  std::int64_t waterCups = 0;
};

// The card saved: 512 x 640 pixels; nothing when no drawing surface can be made.
std::optional<RGBAImage> pupCardPicture(const PupCardContent& content);

// Renders the card and writes it into `folder` (created when missing); the file's path, or a
// description of what failed.
Result<std::filesystem::path> savePupCard(const std::filesystem::path& folder,
                                          const PupCardContent& content, DateTime now);

}  // namespace tailwick::app
