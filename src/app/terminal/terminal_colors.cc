#include "terminal_colors.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tailwick::app {
namespace {

constexpr std::string_view kTrueColorValues[] = {"truecolor", "24bit"};

// The levels of each channel in the colour cube, and where the cube and the greys start.
constexpr int kCubeLevels[] = {0, 95, 135, 175, 215, 255};
constexpr int kCubeSide = 6;
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreyCount = 24;
constexpr int kFirstGrey = 8;
constexpr int kGreyStep = 10;
constexpr int kChannelValues = 256;
constexpr int kChannelSums = 3 * (kChannelValues - 1) + 1;

constexpr std::array<int, kGreyCount> kGreyLevels = [] {
  std::array<int, kGreyCount> levels{};
  for (int i = 0; i < kGreyCount; ++i) levels[i] = kFirstGrey + kGreyStep * i;
  return levels;
}();

constexpr int squared(int value) { return value * value; }

// The cube's levels are the same for each channel, so the nearest corner is the nearest level
// of each channel on its own (the lower one on a tie).
constexpr std::array<std::uint8_t, kChannelValues> kNearestCubeLevel = [] {
  std::array<std::uint8_t, kChannelValues> nearest{};
  for (int value = 0; value < kChannelValues; ++value) {
    int best = 0;
    for (int i = 1; i < kCubeSide; ++i) {
      if (squared(value - kCubeLevels[i]) < squared(value - kCubeLevels[best])) best = i;
    }
    nearest[value] = static_cast<std::uint8_t>(best);
  }
  return nearest;
}();

// The distance from (r, g, b) to the grey g is r² + g² + b² - 2 g (r + g + b) + 3 g², so which
// grey is nearest depends only on the sum of the channels (the darker one on a tie).
constexpr std::array<std::uint8_t, kChannelSums> kNearestGreyBySum = [] {
  std::array<std::uint8_t, kChannelSums> nearest{};
  for (int sum = 0; sum < kChannelSums; ++sum) {
    int best = 0;
    for (int i = 1; i < kGreyCount; ++i) {
      const auto cost = [sum](int grey) { return 3 * grey * grey - 2 * grey * sum; };
      if (cost(kGreyLevels[i]) < cost(kGreyLevels[best])) best = i;
    }
    nearest[sum] = static_cast<std::uint8_t>(best);
  }
  return nearest;
}();

}  // namespace

ColorDepth colorDepthFor(const char* colorterm) {
  if (colorterm == nullptr) return ColorDepth::palette256;
  for (std::string_view value : kTrueColorValues) {
    if (value == colorterm) return ColorDepth::trueColor;
  }
  return ColorDepth::palette256;
}

std::string colorDepthDescription(const char* colorterm) {
  if (colorDepthFor(colorterm) == ColorDepth::trueColor) {
    return "24-bit (COLORTERM=" + std::string(colorterm) + ")";
  }
  return "256 (set COLORTERM=truecolor for 24-bit)";
}

int nearestPaletteIndex(RGB color) {
  const int channels[] = {color.r, color.g, color.b};
  int cubeIndex = 0;
  int cubeDistance = 0;
  for (const int channel : channels) {
    const int level = kNearestCubeLevel[channel];
    cubeIndex = cubeIndex * kCubeSide + level;
    cubeDistance += squared(channel - kCubeLevels[level]);
  }
  const int greyIndex = kNearestGreyBySum[color.r + color.g + color.b];
  int greyDistance = 0;
  for (const int channel : channels) greyDistance += squared(channel - kGreyLevels[greyIndex]);
  // On a tie the cube wins: its corners are the palette's pure colours, black and white.
  return greyDistance < cubeDistance ? kGreyStart + greyIndex : kCubeStart + cubeIndex;
}

}  // namespace tailwick::app
