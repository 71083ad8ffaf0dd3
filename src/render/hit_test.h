// The hit test both renderers share.
#pragma once

#include <cstdint>
#include <span>

namespace tailwick::render {

// Whether pixel (x, y) of a square RGBA buffer of side `side` has alpha above `threshold`; false
// outside 0 ... side - 1 and for a pixel whose alpha byte lies beyond the buffer's end.
inline bool alphaAbove(std::span<const std::uint8_t> rgba, std::int64_t side, std::int64_t x,
                       std::int64_t y, std::uint8_t threshold) {
  if (x < 0 || y < 0 || x >= side || y >= side) return false;
  const auto pixels = static_cast<std::uint64_t>(rgba.size() / 4);
  const auto width = static_cast<std::uint64_t>(side);
  const auto column = static_cast<std::uint64_t>(x);
  const auto row = static_cast<std::uint64_t>(y);
  // Compared by rows first, so that row * width is only formed when it stays below `pixels`.
  const std::uint64_t fullRows = pixels / width;
  if (row > fullRows || (row == fullRows && column >= pixels % width)) return false;
  return rgba[(row * width + column) * 4 + 3] > threshold;
}

}  // namespace tailwick::render
