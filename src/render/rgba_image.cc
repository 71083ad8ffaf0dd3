#include "tailwick/render/rgba_image.h"

#include <algorithm>

namespace tailwick {

bool RGBAImage::wellFormed() const {
  if (width <= 0 || height <= 0) return false;
  const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Sides beyond 2^31 each cannot be a buffer in memory; this also keeps the product exact.
  if (width > (std::int64_t{1} << 31) || height > (std::int64_t{1} << 31)) return false;
  return bytes.size() == pixels * 4;
}

RGBAImage RGBAImage::straightened() const {
  if (alpha == AlphaMode::straight) return *this;
  RGBAImage straight{width, height, AlphaMode::straight, bytes};
  for (std::size_t at = 0; at + 3 < straight.bytes.size(); at += 4) {
    const unsigned a = straight.bytes[at + 3];
    if (a == 255) continue;
    for (std::size_t channel = 0; channel < 3; ++channel) {
      std::uint8_t& value = straight.bytes[at + channel];
      // Rounded, and never above 255 even for a colour channel that exceeds its alpha.
      value = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (value * 255u + a / 2) / a));
    }
  }
  return straight;
}

}  // namespace tailwick
