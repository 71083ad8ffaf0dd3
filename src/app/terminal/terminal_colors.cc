#include "terminal_colors.h"

#include <array>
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

constexpr std::array<int, kGreyCount> kGreyLevels = [] {
  std::array<int, kGreyCount> levels{};
  for (int i = 0; i < kGreyCount; ++i) levels[i] = kFirstGrey + kGreyStep * i;
  return levels;
}();

int squared(int value) { return value * value; }

// The cube's levels are the same for each channel, so the nearest corner is the nearest level
// of each channel on its own.
int nearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < kCubeSide; ++i) {
    if (squared(value - kCubeLevels[i]) < squared(value - kCubeLevels[best])) best = i;
  }
  return best;
}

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
    const int level = nearestCubeLevel(channel);
    cubeIndex = cubeIndex * kCubeSide + level;
    cubeDistance += squared(channel - kCubeLevels[level]);
  }
  int greyIndex = 0;
  int greyDistance = 0;
  for (int i = 0; i < kGreyCount; ++i) {
    int distance = 0;
    for (const int channel : channels) distance += squared(channel - kGreyLevels[i]);
    if (i == 0 || distance < greyDistance) {
      greyIndex = i;
      greyDistance = distance;
    }
  }
  // On a tie the cube wins: its corners are the palette's pure colours, black and white.
  return greyDistance < cubeDistance ? kGreyStart + greyIndex : kCubeStart + cubeIndex;
}

}  // namespace tailwick::app
