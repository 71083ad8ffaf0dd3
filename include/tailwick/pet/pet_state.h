// The pet's animation states. Their raw texts key the animation table of the animation document
// and appear in every pose and frame key.
#pragma once

#include <optional>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick {

enum class PetState {
  idle,
  blink,
  sniff,
  sleep,
  petHappy,
  airSwimDrag,
  typingBounce,
  zoomies,
  digScroll,
  fetchRun,
  focusMode,
  walkiesNudge,
  stretchBreak,
  agentThinking,
  agentWorking,
  agentDone,
  agentNeedsInput,
  agentError,
};

inline constexpr std::size_t kPetStateCount = 18;

// Every case, in declaration order.
inline constexpr PetState kAllPetStates[kPetStateCount] = {
    PetState::idle,         PetState::blink,           PetState::sniff,
    PetState::sleep,        PetState::petHappy,        PetState::airSwimDrag,
    PetState::typingBounce, PetState::zoomies,         PetState::digScroll,
    PetState::fetchRun,     PetState::focusMode,       PetState::walkiesNudge,
    PetState::stretchBreak, PetState::agentThinking,   PetState::agentWorking,
    PetState::agentDone,    PetState::agentNeedsInput, PetState::agentError,
};

// "idle", "pet_happy", "agent_needs_input", ...
std::string_view rawValue(PetState state);
// Exact, case-sensitive match; nothing for any other text.
std::optional<PetState> petStateFromRaw(std::string_view raw);

// The state's raw text as a JSON string, and back (any other text fails with the reader's error).
Result<PetState> readPetState(const Json& value, const std::string& path);

}  // namespace tailwick
