// The values the focus manager hands out: its phase, what a snapshot shows and what a tick
// reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tailwick {

enum class FocusPhase { idle, focusing, onBreak };

inline constexpr FocusPhase kAllFocusPhases[] = {FocusPhase::idle, FocusPhase::focusing,
                                                 FocusPhase::onBreak};

// "idle", "focusing", "onBreak".
std::string_view rawValue(FocusPhase phase);
// Exact, case-sensitive match; nothing for any other text.
std::optional<FocusPhase> focusPhaseFromRaw(std::string_view raw);

struct FocusSnapshot {
  FocusPhase phase = FocusPhase::idle;
  bool isPaused = false;
  std::int64_t remainingSeconds = 0;  // rounded up, never below 0
  std::int64_t treatsToday = 0;
  bool stretchDue = false;
  bool waterDue = false;

  bool walkiesDue() const { return stretchDue || waterDue; }

  bool operator==(const FocusSnapshot&) const = default;
};

struct FocusTickResult {
  bool focusCompleted = false;
  bool stretchTriggered = false;
  bool waterTriggered = false;

  bool walkiesTriggered() const { return stretchTriggered || waterTriggered; }

  bool operator==(const FocusTickResult&) const = default;
};

}  // namespace tailwick
