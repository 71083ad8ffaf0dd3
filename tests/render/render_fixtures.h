// Hand-built breeds and pixel helpers for the renderer tests. The breeds do not come from the
// breeds document, so changing a real breed's colours changes no test and no golden image.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tailwick/look/breed_preset.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::testing {

// A palette whose twelve colours are easy to tell apart.
BreedPreset testBreed(std::string id, std::string pattern, EarStyle ears = EarStyle::pointy,
                      TailStyle tail = TailStyle::curled);

struct Pixel {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;
  bool operator==(const Pixel&) const = default;
};
void PrintTo(const Pixel& pixel, std::ostream* out);

// The premultiplied pixel of a square buffer of side `side` under the logical point (u, v) of the
// 128-unit canvas.
Pixel pixelAt(std::span<const std::uint8_t> rgba, std::int64_t side, double u, double v);

// The colour of an opaque hex text, as an opaque pixel.
Pixel opaque(std::string_view hex);

// Whether every channel of `actual` lies within `tolerance` of `expected`.
bool near(const Pixel& actual, const Pixel& expected, int tolerance = 3);

// A vector-dog render's bytes.
std::vector<std::uint8_t> render(const BreedPreset& breed, const PetPose& pose,
                                 std::int64_t size = 128);

}  // namespace tailwick::testing
