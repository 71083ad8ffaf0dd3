#include "tailwick/pet/bubble_ellipsis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

constexpr std::string_view kDot = ".";
constexpr std::string_view kEllipsis = "\u2026";
constexpr int kDotCount = 3;
// Beyond this a double has no fractional part left to count steps with.
constexpr double kLargestStep = 9007199254740992.0;  // 2^53

// The whole number of dot steps so far, or 0 when there is no meaningful one.
std::int64_t stepsSoFar(double time, double rate) {
  const double product = std::max(time, 0.0) * rate;
  if (!std::isfinite(product) || !(product >= 0) || product >= kLargestStep) return 0;
  return static_cast<std::int64_t>(std::floor(product));
}

}  // namespace

bool BubbleEllipsis::applies(PetState state) {
  return state == PetState::agentThinking || state == PetState::agentWorking;
}

BubbleText BubbleEllipsis::animate(std::string_view text, double time, double rate) {
  std::string stripped = text::trimmedOfSpaces(text);
  for (;;) {
    if (stripped.ends_with(kDot)) {
      stripped.resize(stripped.size() - kDot.size());
    } else if (stripped.ends_with(kEllipsis)) {
      stripped.resize(stripped.size() - kEllipsis.size());
    } else {
      break;
    }
  }
  if (stripped.empty()) return {std::string(text), ""};

  const int k = static_cast<int>(stepsSoFar(time, rate) % kDotCount);
  stripped.append(static_cast<std::size_t>(k + 1), '.');
  return {std::move(stripped), std::string(static_cast<std::size_t>(kDotCount - 1 - k), '.')};
}

}  // namespace tailwick
