// What every pose the behaviour engine gives must satisfy: all numbers finite and each field
// inside the range its motion can reach. Shared by the unit tests, the concurrency test and the
// fuzzer, so it uses no test framework.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "tailwick/pet/pet_pose.h"

namespace tailwick::pet_test {

// The first field outside its range, as "<field> = <value>", or nothing when the pose is sound.
inline std::optional<std::string> poseRangeProblem(const PetPose& pose) {
  struct Bound {
    const char* field;
    double value;
    double lowest;
    double highest;
  };
  const Bound bounds[] = {
      {"time", pose.time, 0, HUGE_VAL},
      {"fxPhase", pose.fxPhase, 0, HUGE_VAL},
      {"breathPhase", pose.breathPhase, 0, 1},
      {"tailAngle", pose.tailAngle, -0.42, 0.42},
      // The pupils and the drag swing lead the head; the swing is a damped pendulum whose goal
      // is held to +-0.34.
      {"headTilt", pose.headTilt, -0.5, 0.5},
      {"headOffsetY", pose.headOffsetY, -3.8, 4.5 + 1.2 + 14},
      {"earLift", pose.earLift, -0.8 - 0.25, 0.75},
      {"eyeOpenness", pose.eyeOpenness, 0.05, 1},
      {"pupilX", pose.pupilX, -3, 3},
      {"pupilY", pose.pupilY, -2.5, 2.5},
      {"pawLeftLift", pose.pawLeftLift, -0.65, 1},
      {"pawRightLift", pose.pawRightLift, -0.65, 1},
      {"tongueOut", pose.tongueOut, 0, 1},
      {"squashX", pose.squashX, 1 / 1.18, 1 / 0.82},
      {"squashY", pose.squashY, 0.82, 1.18},
      {"sleepCurl", pose.sleepCurl, 0, 1},
      {"keyboardProgress", pose.keyboardProgress, 0, 1},
      {"leftKeyStrike", pose.leftKeyStrike, 0, 1},
      {"rightKeyStrike", pose.rightKeyStrike, 0, 1},
      {"activeKeyIndex", static_cast<double>(pose.activeKeyIndex), 0, 5},
      {"pressDepth", pose.pressDepth, 0, 1},
      {"dragBlend", pose.dragBlend, 0, 1},
      {"dragSwing", pose.dragSwing, -1, 1},
      {"clickPulse", pose.clickPulse, 0, 1},
      {"stretchBow", pose.stretchBow, 0, 1},
      {"coatPattern.spotDensity", pose.coatPattern ? pose.coatPattern->spotDensity : 0, 0, 1},
  };
  for (const Bound& bound : bounds) {
    if (!std::isfinite(bound.value) || bound.value < bound.lowest || bound.value > bound.highest) {
      return std::string(bound.field) + " = " + std::to_string(bound.value);
    }
  }
  // The body keeps its area.
  if (std::fabs(pose.squashX * pose.squashY - 1) > 1e-12) {
    return "squashX * squashY = " + std::to_string(pose.squashX * pose.squashY);
  }
  if (pose.fxPhase != pose.time) return "fxPhase differs from time";
  return std::nullopt;
}

}  // namespace tailwick::pet_test
