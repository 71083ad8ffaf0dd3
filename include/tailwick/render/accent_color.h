// The accent colour a user may give their dog's coat markings.
#pragma once

#include <optional>

#include "tailwick/look/palette.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick {

// The coat pattern's customAccentHex as a colour (its alpha kept) when a pattern is given and its
// accent parses as hex colour text; otherwise `fallback`.
PlatformColor accentColor(const std::optional<CoatPatternConfig>& coatPattern,
                          const PlatformColor& fallback);

}  // namespace tailwick
