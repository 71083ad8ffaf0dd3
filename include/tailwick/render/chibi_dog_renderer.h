// The vector renderer: draws the dog of one pose and breed as smooth vector art into a square
// premultiplied RGBA buffer.
//
// Drawing happens on a 128 x 128 logical canvas scaled to the buffer, so one pose gives the same
// picture at every size. The renderer keeps no state between calls and never fails: bad values
// are drawn as well as they can be (a degenerate transform draws nothing of its part). Calls may
// run on any thread at the same time; what a host keeps between its own calls is in a
// RenderScratch of its own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/render/rgba_image.h"

namespace tailwick {

struct RenderedDog {
  // N x N pixels, bytes red, green, blue, alpha with premultiplied alpha, rows top to bottom.
  std::vector<std::uint8_t> rgba;
  // The same pixels as an image; nothing when no drawing surface could be made, and then `rgba`
  // stays all zero.
  std::optional<RGBAImage> image;
};

// Working memory kept from one rendering to the next by a host that draws a dog many times a
// second: the pixel buffer (reused while the size stays) and the resolved palette of the last
// breed and overrides. A scratch belongs to one thread; each host keeps its own.
class RenderScratch {
 public:
  // How many renderings resolved their palette afresh (the breed's or the overrides' colours
  // differed from the previous rendering's).
  std::int64_t paletteResolutions() const { return paletteResolutions_; }

 private:
  friend class ChibiDogRenderer;
  RenderedDog dog_;
  std::map<std::string, std::string> paletteBreed_;
  std::map<std::string, std::string> paletteOverrides_;
  std::optional<ResolvedPalette> palette_;
  std::int64_t paletteResolutions_ = 0;
};

class ChibiDogRenderer {
 public:
  // The side of the logical canvas that all drawing coordinates refer to.
  static constexpr double kLogicalSize = 128;
  // Buffers are at least this large ...
  static constexpr std::int64_t kMinPixelSize = 64;
  // ... and at most this large (16 MiB), so a wild size cannot exhaust memory.
  static constexpr std::int64_t kMaxPixelSize = 2048;

  double logicalSize() const { return kLogicalSize; }

  // The side N of the buffer rendered for `pixelSize`: limited to kMinPixelSize ... kMaxPixelSize.
  static std::int64_t bufferSide(std::int64_t pixelSize);

  // Draws `pose` for `breed` with `paletteOverrides` (palette letter -> hex text) laid over the
  // breed's palette: ground shadow, then the dog, then its overlays.
  RenderedDog renderRGBA(const BreedPreset& breed,
                         const std::map<std::string, std::string>& paletteOverrides,
                         const PetPose& pose, std::int64_t pixelSize) const;
  // The same pixels in `rgba`, drawn in `scratch`'s memory: valid until the scratch renders
  // again or goes away. `image` stays nothing, so the pixels are not copied a second time.
  const RenderedDog& renderRGBA(RenderScratch& scratch, const BreedPreset& breed,
                                const std::map<std::string, std::string>& paletteOverrides,
                                const PetPose& pose, std::int64_t pixelSize) const;

  // The pup card: a W x H image (W = max(width, 256), H = max(height, 320), premultiplied)
  // with the dog of `pose` at 340 pixels above four centred lines: the title, `pupName` ("Tailwick"
  // when it is empty), the breed's name and the stats line. Text goes through the system's fonts,
  // falling back to any installed font that has a character. With `transparentSticker` it is
  // instead the dog alone, as renderRGBA draws it at `width` pixels (`height` is not used).
  // Nothing when no drawing surface can be made, which includes cards wider or taller than 4096.
  std::optional<RGBAImage> renderPupCardRGBA(
      const BreedPreset& breed, const std::map<std::string, std::string>& paletteOverrides,
      const PetPose& pose, const std::string& pupName, std::int64_t treatsToday,
      std::int64_t waterCups, bool transparentSticker, std::int64_t width,
      std::int64_t height) const;

  // Whether the pixel (x, y) of a buffer of side `pixelSize` has alpha above `threshold`; false
  // for a position outside the side or beyond the end of the buffer. The side is used as given.
  static bool isOpaque(std::span<const std::uint8_t> rgba, std::int64_t pixelSize, std::int64_t x,
                       std::int64_t y, std::uint8_t threshold);
};

// The card's stats line: "Treats Today: 3   ·   Water Cups: 5" for 3 and 5.
std::string pupCardStatsLine(std::int64_t treatsToday, std::int64_t waterCups);

}  // namespace tailwick
