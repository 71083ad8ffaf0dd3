#include "tailwick/render/dog_picture_key.h"

#include "dog_drawing.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick {

DogPictureKey dogPictureKey(const BreedPreset& breed,
                            const std::map<std::string, std::string>& paletteOverrides,
                            const PetPose& pose, std::int64_t pixelSize) {
  DogPictureKey key{breed, paletteOverrides, pose, ChibiDogRenderer::bufferSide(pixelSize)};
  // Only the tongue's wobble reads the clock; every other motion comes in through its own field.
  if (!render::showsTongue(pose)) key.pose.time = 0;
  return key;
}

}  // namespace tailwick
