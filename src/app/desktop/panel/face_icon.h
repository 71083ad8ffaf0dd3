// The panel icon's picture: the dog's face, drawn by the vector renderer in the running pet's
// breed, colours and dressing, cropped to the head and ears, and the private folder the pictures
// are saved in for the panel to read.
//
// faceIcon() is a pure function that any thread may call; a FaceIconFolder belongs to one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/platform/result.h"
#include "tailwick/render/rgba_image.h"

namespace tailwick::app {

// The side of the picture saved for the panel, which scales it to its own icon size.
inline constexpr std::int64_t kFaceIconPixels = 64;

// What the face is drawn from; a different look is a new picture.
struct FaceLook {
  BreedPreset breed;
  std::map<std::string, std::string> paletteOverrides;
  PetPose pose;
  bool operator==(const FaceLook&) const = default;
};

// The head and ears of the dog of `look` in a square picture of `side` pixels (1 to 1024, a side
// outside is taken to the nearer end), premultiplied, transparent around the dog.
RGBAImage faceIcon(const FaceLook& look, std::int64_t side);

// Where the pictures' folders are made: "tailwick" in the user's runtime folder
// ($XDG_RUNTIME_DIR), else in the user's cache folder.
std::filesystem::path faceIconParent();

class FaceIconFolder {
 public:
  // Makes a new folder that only the user can read inside `parent` (made when missing). Fails
  // with the description of the folder that could not be made.
  static Result<std::unique_ptr<FaceIconFolder>> make(const std::filesystem::path& parent);
  ~FaceIconFolder();  // removes the picture and the folder
  FaceIconFolder(const FaceIconFolder&) = delete;
  FaceIconFolder& operator=(const FaceIconFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Saves `picture` as "<icon name>.png" under a name not used before ("tailwick-face-1", then
  // "-2"...: panels keep a picture by its name), removes the one saved before and returns the
  // new icon name. Fails with the PNG writer's description, keeping the picture before.
  Result<std::string> save(const RGBAImage& picture);

 private:
  explicit FaceIconFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
  std::optional<std::filesystem::path> saved_;
  std::int64_t pictures_ = 0;
};

}  // namespace tailwick::app
