#include "tailwick/render/frame_render_key.h"

#include <string_view>

std::size_t std::hash<tailwick::FrameRenderKey>::operator()(
    const tailwick::FrameRenderKey& key) const noexcept {
  std::size_t seed = 0;
  const auto combine = [&seed](std::size_t value) {
    seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
  };
  const auto optionalText = [](const std::optional<std::string>& text) {
    return text ? std::hash<std::string>{}(*text) : std::size_t{0x5F3759DF};
  };
  combine(std::hash<std::string>{}(key.breedID));
  combine(optionalText(key.primaryOverride));
  combine(optionalText(key.secondaryOverride));
  combine(optionalText(key.collarOverride));
  combine(std::hash<std::string_view>{}(tailwick::rawValue(key.state)));
  combine(std::hash<std::int64_t>{}(key.frameIndex));
  combine(std::hash<std::int64_t>{}(key.pupilX));
  combine(std::hash<std::int64_t>{}(key.pupilY));
  return seed;
}
