#include "render_fixtures.h"

#include <cmath>
#include <cstdlib>

#include "tailwick/look/color_rgba.h"

namespace tailwick::testing {

BreedPreset testBreed(std::string id, std::string pattern, EarStyle ears, TailStyle tail) {
  BreedPreset breed;
  breed.id = std::move(id);
  breed.name = "Test " + breed.id;
  breed.tagline = "A test dog.";
  breed.earStyle = ears;
  breed.tailStyle = tail;
  breed.pattern = std::move(pattern);
  breed.palette = {
      {"O", "#201810"}, {"P", "#E08040"}, {"D", "#803010"}, {"S", "#F0D0A0"},
      {"B", "#FFF8F0"}, {"E", "#101020"}, {"W", "#FFFFFF"}, {"T", "#F07080"},
      {"C", "#D04030"}, {"G", "#F0C040"}, {"X", "#FF5070"}, {"Y", "#FFE060"},
  };
  return breed;
}

void PrintTo(const Pixel& pixel, std::ostream* out) {
  *out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ", " << pixel.a << ")";
}

Pixel pixelAt(std::span<const std::uint8_t> rgba, std::int64_t side, double u, double v) {
  const auto x = static_cast<std::int64_t>(std::floor(u * static_cast<double>(side) / 128));
  const auto y = static_cast<std::int64_t>(std::floor(v * static_cast<double>(side) / 128));
  const std::size_t at = static_cast<std::size_t>((x + y * side) * 4);
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

Pixel opaque(std::string_view hex) {
  const ColorRGBA color = ColorRGBA::fromHex(hex).value();
  return {color.r, color.g, color.b, 255};
}

bool near(const Pixel& actual, const Pixel& expected, int tolerance) {
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance &&
         std::abs(actual.a - expected.a) <= tolerance;
}

std::vector<std::uint8_t> render(const BreedPreset& breed, const PetPose& pose, std::int64_t size) {
  return ChibiDogRenderer().renderRGBA(breed, {}, pose, size).rgba;
}

}  // namespace tailwick::testing
