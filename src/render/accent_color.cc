#include "tailwick/render/accent_color.h"

namespace tailwick {

PlatformColor accentColor(const std::optional<CoatPatternConfig>& coatPattern,
                          const PlatformColor& fallback) {
  if (!coatPattern || !coatPattern->customAccentHex) return fallback;
  const std::optional<ColorRGBA> accent = ColorRGBA::fromHex(*coatPattern->customAccentHex);
  return accent ? PlatformColor::from(*accent) : fallback;
}

}  // namespace tailwick
