// The trailing dots of a thinking bubble: one to three dots cycle while the bubble keeps its
// width (the host draws `hidden` invisibly after `visible`).
#pragma once

#include <string>
#include <string_view>

#include "tailwick/pet/pet_state.h"

namespace tailwick {

struct BubbleText {
  std::string visible;
  std::string hidden;
  bool operator==(const BubbleText&) const = default;
};

struct BubbleEllipsis {
  // True for agentThinking and agentWorking.
  static bool applies(PetState state);

  // Strips white space (not line breaks) from both ends and every trailing "." or "…"; then,
  // with n the whole part of max(time, 0) * rate and k = n mod 3, `visible` is the text and k + 1
  // dots and `hidden` the 2 - k dots left over. A product that is negative, not finite, or too
  // large to have an exact whole part counts as 0. A text with nothing left after stripping comes
  // back unchanged, with nothing hidden.
  static BubbleText animate(std::string_view text, double time, double rate);
};

}  // namespace tailwick
