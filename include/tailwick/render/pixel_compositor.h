// The pixel compositor: paints one frame of a pixel-art animation, sprite layer over sprite layer,
// into a square RGBA buffer with straight alpha.
//
// Its fields never change after construction and each call works on a buffer of its own, so calls
// may run on any thread at the same time. Missing sprites, letters without a colour and pixels
// outside the canvas are skipped; composing never fails.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/sprite_bank.h"
#include "tailwick/render/rgba_image.h"

namespace tailwick {

// How far the pupils of the "normal" and "alert" faces look; each part is limited to -1 ... 1
// when painting.
struct PupilOffset {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

class PixelCompositor {
 public:
  // The largest canvas side a compositor paints (16 MiB per buffer); a larger or negative side
  // given to the constructor is limited to 0 ... kMaxCanvasSize.
  static constexpr std::int64_t kMaxCanvasSize = 2048;

  PixelCompositor(SpriteBank sprites, std::int64_t canvasSize);

  const SpriteBank& sprites() const { return sprites_; }
  std::int64_t canvasSize() const { return canvasSize_; }

  // A new canvasSize x canvasSize buffer (4 bytes per pixel, red, green, blue, alpha, straight
  // alpha, rows top to bottom) with the frame's layers painted in order: tail, body, head, ears,
  // face (with the pupil shift), effect. A later layer's pixel replaces an earlier one outright.
  std::vector<std::uint8_t> composeRGBA(const BreedPreset& breed,
                                        const std::map<std::string, std::string>& paletteOverrides,
                                        const AnimationFrameSpec& frame,
                                        PupilOffset pupilOffset) const;

  // The buffer as a straight-alpha image; nothing when its length is not canvasSize^2 * 4 or the
  // canvas is empty. (Named after the host platform's image call.)
  std::optional<RGBAImage> makeCGImage(std::span<const std::uint8_t> rgba) const;

  // Whether the pixel's alpha is strictly above `threshold`; false for a position outside the
  // canvas or a buffer too short to hold the pixel.
  bool isOpaque(std::span<const std::uint8_t> rgba, std::int64_t pixelX, std::int64_t pixelY,
                std::uint8_t threshold) const;

 private:
  SpriteBank sprites_;
  std::int64_t canvasSize_;
};

}  // namespace tailwick
