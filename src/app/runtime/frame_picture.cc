#include "runtime/frame_picture.h"

namespace tailwick::app {

FramePicture framePicture(const BreedPreset& breed,
                          const std::map<std::string, std::string>& paletteOverrides,
                          const PetFrame& frame, std::int64_t dogPixels,
                          std::optional<std::string> name) {
  return FramePicture{dogPictureKey(breed, paletteOverrides, frame.pose, dogPixels),
                      frame.springOffset, frame.bubble, frame.bubbleAsks, std::move(name)};
}

}  // namespace tailwick::app
