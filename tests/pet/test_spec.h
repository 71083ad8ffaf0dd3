// A small hand-built animation document for the behaviour engine's tests, and helpers to drive
// a machine through time.
#pragma once

#include <string>
#include <vector>

#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/pet_state_machine.h"

namespace tailwick::pet_test {

inline AnimationFrameSpec testFrame(std::string body, std::int64_t durationMs) {
  AnimationFrameSpec frame;
  frame.body = std::move(body);
  frame.head = "front";
  frame.earPose = "up";
  frame.face = "normal";
  frame.tailVariant = "wag";
  frame.fx = "none";
  frame.headOffset = {0, 0};
  frame.durationMs = durationMs;
  return frame;
}

// Typing window 1 s with zoomies at 8 keys per second for 1.2 s; sleep after 3 s; blinks every
// 20 to 30 s (out of the way unless a test asks for them); only "idle" is animated.
inline AnimationSpec testSpec() {
  AnimationSpec spec;
  spec.version = 1;
  spec.canvasSize = 32;
  spec.fps = {4, 12, 30, 60, 1.5};
  spec.timers = {20, 30, 3, 1.6, 25, 5, 45};
  spec.typing = {1, 8, 1.2};
  spec.physics = {220, 14, 0.12, 8};
  spec.eyeTracking = {{11, 14}, {19, 14}, 1};
  spec.states["idle"] = {true, {testFrame("sit", 400), testFrame("sit_b", 400)}};
  return spec;
}

// `count` ticks of `dt` seconds.
inline void tickFor(PetStateMachine& machine, int count, double dt) {
  for (int i = 0; i < count; ++i) machine.tick(dt);
}

}  // namespace tailwick::pet_test
