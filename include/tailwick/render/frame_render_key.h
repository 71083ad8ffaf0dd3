// The identity of one composed pixel-art frame, for a cache of composed frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tailwick/pet/pet_state.h"

namespace tailwick {

struct FrameRenderKey {
  std::string breedID;
  std::optional<std::string> primaryOverride;    // hex text for palette letter P
  std::optional<std::string> secondaryOverride;  // hex text for palette letter S
  std::optional<std::string> collarOverride;     // hex text for palette letter C
  PetState state = PetState::idle;
  std::int64_t frameIndex = 0;
  std::int64_t pupilX = 0;
  std::int64_t pupilY = 0;

  // All eight fields; an absent override equals only an absent override.
  bool operator==(const FrameRenderKey&) const = default;
};

}  // namespace tailwick

// Combines all eight fields in order.
template <>
struct std::hash<tailwick::FrameRenderKey> {
  std::size_t operator()(const tailwick::FrameRenderKey& key) const noexcept;
};
