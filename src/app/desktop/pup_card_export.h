// "Save pup card": a picture of the dog as it is now, saved as a PNG in the user's pictures folder
// ($XDG_PICTURES_DIR from user-dirs.dirs, else ~/Pictures), under a name with the date and time
// so no earlier card is overwritten.
#pragma once

#include <filesystem>
#include <string>

#include "tailwick/pet/pet_pose.h"
#include "tailwick/platform/result.h"
#include "tailwick/render/breed_preset.h"
#include "tailwick/render/rgba_image.h"
#include "tailwick/wellness/date_time.h"

namespace tailwick::app {

// "tailwick-pup-card-20250301-142530.png" in `folder`, for the local time of `now`.
std::filesystem::path pupCardPath(const std::filesystem::path& folder, DateTime now);

// The picture saved. For now the dog alone, drawn large by the vector renderer; the framed pup
// card with name and breed takes its place once its renderer is part of the build.
RGBAImage pupCardPicture(const BreedPreset& breed,
                         const std::map<std::string, std::string>& paletteOverrides,
                         const PetPose& pose);

// Renders the card and writes it into `folder` (created when missing); the file's path, or the
// writer's description of what failed.
Result<std::filesystem::path> savePupCard(const std::filesystem::path& folder,
                                          const BreedPreset& breed,
                                          const std::map<std::string, std::string>& overrides,
                                          const PetPose& pose, DateTime now);

}  // namespace tailwick::app
