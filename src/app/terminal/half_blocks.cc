#include "half_blocks.h"

#include <algorithm>
#include <array>

namespace tailwick::app {
namespace {

constexpr std::uint8_t kVisibleAlpha = 128;
constexpr std::uint8_t kOpaque = 255;
constexpr int kChannels = 4;
// Dividing by an alpha as a multiplication by ceil(2^32 / alpha) and a shift, which is exact for
// numerators below 2^16 (a channel times 255 plus half the alpha is at most 65152).
constexpr int kReciprocalShift = 32;
constexpr std::array<std::uint64_t, 256> kReciprocals = [] {
  std::array<std::uint64_t, 256> reciprocals{};
  for (std::uint64_t alpha = 1; alpha < reciprocals.size(); ++alpha) {
    reciprocals[alpha] = ((std::uint64_t{1} << kReciprocalShift) + alpha - 1) / alpha;
  }
  return reciprocals;
}();
constexpr const char* kUpperHalf = "\u2580";
constexpr const char* kLowerHalf = "\u2584";

// A pixel's straight colour as 0x01RRGGBB, or 0 when it is mostly transparent or outside the
// picture (`pixel` null). Kept in one number, as a colour put together in memory byte by byte
// and read back at once stalls the processor; see colorOf.
constexpr std::uint32_t kShown = 1u << 24;

std::uint32_t visibleColor(const std::uint8_t* pixel) {
  if (pixel == nullptr) return 0;
  const std::uint32_t alpha = pixel[3];
  if (alpha < kVisibleAlpha) return 0;
  // Most of the dog is opaque, where premultiplied and straight colours are the same.
  if (alpha == kOpaque) return kShown | pixel[0] << 16 | pixel[1] << 8 | pixel[2];
  // (channel * 255 + alpha / 2) / alpha, rounded down and at most white.
  const std::uint64_t reciprocal = kReciprocals[alpha];
  const auto straight = [alpha, reciprocal](std::uint32_t channel) {
    const std::uint64_t numerator = channel * 255 + alpha / 2;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(255, (numerator * reciprocal) >> kReciprocalShift));
  };
  return kShown | straight(pixel[0]) << 16 | straight(pixel[1]) << 8 | straight(pixel[2]);
}

std::optional<RGB> colorOf(std::uint32_t packed) {
  if (packed == 0) return std::nullopt;
  return RGB{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
             static_cast<std::uint8_t>(packed)};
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
      const std::uint32_t top = visibleColor(topRow ? topRow + offset : nullptr);
      const std::uint32_t bottom = visibleColor(bottomRow ? bottomRow + offset : nullptr);
      if (top == 0 && bottom == 0) continue;
      if (top != 0) {
        screen.set(column + x, row, Cell{kUpperHalf, colorOf(top), colorOf(bottom)});
      } else {
        screen.set(column + x, row, Cell{kLowerHalf, colorOf(bottom), std::nullopt});
      }
    }
  }
}

}  // namespace tailwick::app
