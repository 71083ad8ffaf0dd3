#include "half_blocks.h"

#include <algorithm>

namespace tailwick::app {
namespace {

constexpr std::uint8_t kVisibleAlpha = 128;
constexpr std::uint8_t kOpaque = 255;
constexpr int kChannels = 4;
constexpr const char* kUpperHalf = "\u2580";
constexpr const char* kLowerHalf = "\u2584";

// The straight colour of a premultiplied pixel, or nothing when it is mostly transparent or
// outside the picture (`pixel` null).
std::optional<RGB> visibleColor(const std::uint8_t* pixel) {
  if (pixel == nullptr) return std::nullopt;
  const int alpha = pixel[3];
  if (alpha < kVisibleAlpha) return std::nullopt;
  // Most of the dog is opaque, where premultiplied and straight colours are the same.
  if (alpha == kOpaque) return RGB{pixel[0], pixel[1], pixel[2]};
  const auto straight = [alpha](int channel) {
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
  };
  return RGB{straight(pixel[0]), straight(pixel[1]), straight(pixel[2])};
}

// The first pixel of row `y`, or null when the picture has no such row.
const std::uint8_t* rowPixels(const SquareImage& image, int y) {
  if (y < 0 || y >= image.size) return nullptr;
  return &image.rgba[static_cast<std::size_t>(y) * image.size * kChannels];
}

}  // namespace

SquareImage scaledTo(SquareImage image, int side) {
  if (side == image.size || side <= 0 || image.size <= 0) return image;
  SquareImage scaled{side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
  for (int y = 0; y < side; ++y) {
    const int top = y * image.size / side;
    const int bottom = std::max(top + 1, (y + 1) * image.size / side);
    for (int x = 0; x < side; ++x) {
      const int left = x * image.size / side;
      const int right = std::max(left + 1, (x + 1) * image.size / side);
      int sums[4] = {0, 0, 0, 0};
      for (int sy = top; sy < bottom; ++sy) {
        for (int sx = left; sx < right; ++sx) {
          const std::uint8_t* pixel =
              &image.rgba[(static_cast<std::size_t>(sy) * image.size + sx) * 4];
          for (int channel = 0; channel < 4; ++channel) sums[channel] += pixel[channel];
        }
      }
      const int count = (bottom - top) * (right - left);
      std::uint8_t* out = &scaled.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      for (int channel = 0; channel < 4; ++channel) {
        out[channel] = static_cast<std::uint8_t>((sums[channel] + count / 2) / count);
      }
    }
  }
  return scaled;
}

void drawHalfBlocks(ScreenBuffer& screen, int column, int pixelRow, const SquareImage& image) {
  // Each cell row holds pixel rows 2r and 2r + 1 of the screen.
  const int firstRow = pixelRow >= 0 ? pixelRow / 2 : -((1 - pixelRow) / 2);
  const int lastRow = (pixelRow + image.size - 1) >= 0 ? (pixelRow + image.size - 1) / 2 : -1;
  for (int row = std::max(firstRow, 0); row <= lastRow && row < screen.rows(); ++row) {
    const std::uint8_t* topRow = rowPixels(image, 2 * row - pixelRow);
    const std::uint8_t* bottomRow = rowPixels(image, 2 * row - pixelRow + 1);
    for (int x = 0; x < image.size; ++x) {
      const std::size_t offset = static_cast<std::size_t>(x) * kChannels;
      const std::optional<RGB> top = visibleColor(topRow ? topRow + offset : nullptr);
      const std::optional<RGB> bottom = visibleColor(bottomRow ? bottomRow + offset : nullptr);
      if (!top && !bottom) continue;
      if (top) {
        screen.set(column + x, row, Cell{kUpperHalf, top, bottom});
      } else {
        screen.set(column + x, row, Cell{kLowerHalf, bottom, std::nullopt});
      }
    }
  }
}

}  // namespace tailwick::app
