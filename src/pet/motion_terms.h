// The small functions of time that the per-state tables are written in: a constant, a sine wave,
// the magnitude of one, or a term driven by the key strikes, the pupils or the drag swing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "tailwick/pet/inner_state.h"
#include "tailwick/pet/pet_state.h"

namespace tailwick::machine {

enum class Wave {
  none,        // base
  sine,        // base + amplitude * sin(frequency * T)
  absSine,     // base + amplitude * |sin(frequency * T)|
  strikeMax,   // base + amplitude * max(L, R)
  strikeDiff,  // base + amplitude * (R - L)
  pupilTilt,   // the head follows the pupils (when head tilt is on)
  dragTilt,    // the head follows the drag swing
};

struct Term {
  double base = 0;
  double amplitude = 0;
  double frequency = 0;
  Wave wave = Wave::none;
};

// Spellings for the tables.
inline constexpr Term sine(double amplitude, double frequency, double base = 0) {
  return {base, amplitude, frequency, Wave::sine};
}
inline constexpr Term absSine(double amplitude, double frequency) {
  return {0, amplitude, frequency, Wave::absSine};
}
inline constexpr Term strikeMax(double base, double amplitude) {
  return {base, amplitude, 0, Wave::strikeMax};
}
inline constexpr Term strikeDiff(double amplitude) { return {0, amplitude, 0, Wave::strikeDiff}; }
inline constexpr Term kPupilTilt{0, 0, 0, Wave::pupilTilt};
inline constexpr Term kDragTilt{0, 0, 0, Wave::dragTilt};

// The head follows the pupils by this much, within the limit; the drag swing tilts it this much.
inline constexpr double kPupilTiltFactor = 0.022;
inline constexpr double kPupilTiltLimit = 0.08;
inline constexpr double kDragTiltFactor = 0.32;

// What the terms read: T is elapsedTime, L and R the key strikes.
struct TermInputs {
  double T = 0;
  double leftStrike = 0;
  double rightStrike = 0;
  double smoothPupilX = 0;
  bool enableHeadTilt = true;
  double dragSwingAngle = 0;
};

inline TermInputs termInputs(const InnerState& s) {
  return {s.elapsedTime,  s.leftKeyStrike,  s.rightKeyStrike,
          s.smoothPupilX, s.enableHeadTilt, s.dragSwingAngle};
}

inline double evaluate(const Term& term, const TermInputs& in) {
  switch (term.wave) {
    case Wave::none:
      return term.base;
    case Wave::sine:
      return term.base + term.amplitude * std::sin(term.frequency * in.T);
    case Wave::absSine:
      return term.base + term.amplitude * std::fabs(std::sin(term.frequency * in.T));
    case Wave::strikeMax:
      return term.base + term.amplitude * std::max(in.leftStrike, in.rightStrike);
    case Wave::strikeDiff:
      return term.base + term.amplitude * (in.rightStrike - in.leftStrike);
    case Wave::pupilTilt:
      if (!in.enableHeadTilt) return 0;
      return std::clamp(in.smoothPupilX * kPupilTiltFactor, -kPupilTiltLimit, kPupilTiltLimit);
    case Wave::dragTilt:
      return kDragTiltFactor * in.dragSwingAngle;
  }
  return term.base;
}

inline constexpr std::size_t indexOf(PetState state) { return static_cast<std::size_t>(state); }

// True when the table has one row per state, in declaration order, so a state indexes its row.
template <typename Row, std::size_t N>
constexpr bool rowsFollowStates(const Row (&rows)[N]) {
  if (N != kPetStateCount) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].state != kAllPetStates[i]) return false;
  }
  return true;
}

}  // namespace tailwick::machine
