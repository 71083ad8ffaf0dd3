// The steps the behaviour engine's operations share. Each works on the record alone and is
// called with the machine's lock already held; none takes a lock or calls a public operation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/inner_state.h"
#include "tailwick/pet/sound_cue.h"

namespace tailwick::machine {

// No timer is set for longer than this, so every countdown ends and every clock stays finite.
inline constexpr double kMaxDurationSeconds = 86400;
// Pointer velocities beyond this (points per second) are taken as this.
inline constexpr double kMaxPointerVelocity = 100000;

// A duration argument: NaN and negative values count as 0, longer ones as a day.
double boundedDuration(double seconds);
// A velocity argument: not finite counts as 0; held to +-kMaxPointerVelocity.
double boundedVelocity(double velocity);

// The document with its numbers brought into the ranges the engine can run on (see
// PetStateMachine). Applying it twice changes nothing more.
AnimationSpec guardedSpec(AnimationSpec spec);

// activity: the idle clock restarts and the pet stays active for spec.fps.activeHoldSeconds.
void activity(InnerState& s, const AnimationSpec& spec);
void holdAtLeast(InnerState& s, double seconds);
void queue(InnerState& s, SoundCue cue);
// Negative is up.
void hop(InnerState& s, double velocityY);
void show(InnerState& s, std::string text, double seconds);
// The event's time (the given one when finite, else the event clock); raises the event clock.
double eventTime(InnerState& s, std::optional<double> at);

// Runs the priority rule; a new state restarts its animation from frame 0.
void selectState(InnerState& s);

// One keystroke at event time `t`: the typing window, activity, a paw strike, a hop, and zoomies
// when the rate in the window reaches the threshold. Ends with selectState.
void registerKeystroke(InnerState& s, const AnimationSpec& spec, double t,
                       std::optional<std::int64_t> handSide);

// The petting reaction: happiness for the gesture's duration; the first one barks and hops.
// Ends with selectState.
void pettingReaction(InnerState& s, const AnimationSpec& spec);

// Ends the walkies, stretch and water nudges and clears the speech bubble (no selectState).
void endNudges(InnerState& s);

// A pin text trimmed and clipped to 48 characters; nothing when nothing is left.
std::optional<std::string> pinnedText(const std::optional<std::string>& text);

// The zoomies threshold as stored: NaN means zoomies never start from the typing rate.
double zoomiesThreshold(double keysPerSecond);

}  // namespace tailwick::machine
