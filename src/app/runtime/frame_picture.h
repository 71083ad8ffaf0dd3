// Everything one frame shows that the frame itself decides: the dog's picture, where the spring
// holds it, the bubble and the name plate. A front end adds where and how it shows them; when
// the whole equals what it drew last, drawing again would give the same pixels, so it draws
// nothing, shapes nothing and sends nothing to the display.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "runtime/pet_runtime.h"
#include "tailwick/pet/bubble_ellipsis.h"
#include "tailwick/pet/pet_state_machine.h"
#include "tailwick/render/dog_picture_key.h"

namespace tailwick::app {

struct FramePicture {
  DogPictureKey dog;
  SpringOffset springOffset;
  std::optional<BubbleText> bubble;
  bool bubbleAsks = false;
  // The name plate's text, when it shows.
  std::optional<std::string> name;

  bool operator==(const FramePicture&) const = default;
};

// The picture of `frame` with the dog drawn at `dogPixels` for `breed` and `paletteOverrides`
// (the accent of a question follows from those).
FramePicture framePicture(const BreedPreset& breed,
                          const std::map<std::string, std::string>& paletteOverrides,
                          const PetFrame& frame, std::int64_t dogPixels,
                          std::optional<std::string> name);

// The last picture a front end drew, so that it can leave an equal one undrawn.
template <class Picture>
class LastPicture {
 public:
  // Whether `next` differs from the picture drawn last (always when none was, or after
  // forget()); keeps `next` as the last one either way.
  bool changed(Picture next) {
    if (last_ && *last_ == next) return false;
    last_ = std::move(next);
    return true;
  }
  // The display lost what was drawn (a new window, a cleared screen): the next picture is drawn.
  void forget() { last_.reset(); }

 private:
  std::optional<Picture> last_;
};

}  // namespace tailwick::app
