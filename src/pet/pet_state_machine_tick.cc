// The per-frame update: clocks, countdowns, the animation frame, blinks, state selection and the
// secondary motion (squash and swing springs and the smoothed face).
#include <algorithm>
#include <cmath>

#include "machine_steps.h"
#include "motion_terms.h"
#include "tailwick/pet/pet_state_machine.h"

namespace tailwick {
namespace {

using namespace machine;

constexpr double kDemoKeyInterval = 0.13;
constexpr double kFetchCatchHop = -80;
constexpr double kBlinkSeconds = 0.16;
constexpr double kMaxSpringStep = 0.05;
// A body spring beyond this (from a document whose constants cannot settle, or a flood of hops)
// is put back at rest rather than left to grow without end.
constexpr double kSpringLimit = 1e6;

// Secondary motion. The squash spring gives the body its bounce, the pendulum the drag swing;
// each value smooths towards its goal at its rate (per second) and snaps to rest inside its band.
namespace motion {
constexpr double kSquashStiffness = 280;
constexpr double kSquashDamping = 16;
constexpr double kSquashRestOffset = 0.001;
constexpr double kSquashRestVelocity = 0.01;
constexpr double kPressRate = 18;
constexpr double kPressRest = 0.005;
constexpr double kDragInRate = 11;
constexpr double kDragOutRate = 14;
constexpr double kDragRest = 0.005;
constexpr double kSwingPerVelocity = -0.00075;
constexpr double kSwingLimit = 0.34;
constexpr double kSwingDamping = 13;
constexpr double kSwingStiffness = 130;
constexpr double kSwingRestAngle = 0.002;
constexpr double kSwingRestVelocity = 0.01;
constexpr double kClickPulseDecay = 6.5;
constexpr double kClickPulseRest = 0.005;
constexpr double kPupilRate = 12;
constexpr double kStrikeDecay = 20;
constexpr double kStrikeRest = 0.01;
constexpr double kKeyboardInRate = 18;
constexpr double kKeyboardOutRate = 40;
constexpr double kKeyboardRest = 0.02;
constexpr double kFaceRate = 12;
constexpr double kEarPressDrop = 0.25;
constexpr double kSleepCurlRate = 6;
constexpr double kStretchRate = 12;
constexpr double kStretchRest = 0.005;
}  // namespace motion

// Where the face and tail head in each state: ear lift, tail wag rate (radians per second), head
// tilt, tongue and sleep curl.
struct MotionTargets {
  PetState state;
  Term earLift;
  double tailRate;
  Term headTilt;
  double tongue;
  double sleepCurl;
};

constexpr MotionTargets kMotionTargets[] = {
    {PetState::idle, {0}, 4.2, kPupilTilt, 0, 0},
    {PetState::blink, {0}, 4.2, kPupilTilt, 0, 0},
    {PetState::sniff, {0.4}, 6.5, sine(0.14, 10), 0, 0},
    {PetState::sleep, {-0.35}, 0.8, {0.04}, 0, 1},
    {PetState::petHappy, {0.55}, 13, sine(0.14, 5.2), 1, 0},
    {PetState::airSwimDrag, sine(0.12, 6, 0.45), 7, kDragTilt, 0.35, 0},
    {PetState::typingBounce, strikeMax(0.35, 0.2), 10.5, strikeDiff(0.06), 0.2, 0},
    {PetState::zoomies, {-0.75}, 20, sine(0.16, 16), 1, 0},
    {PetState::digScroll, {0.25}, 12, {0.08}, 0.5, 0},
    {PetState::fetchRun, {-0.45}, 16, sine(0.1, 12), 0.9, 0},
    {PetState::focusMode, {0.1}, 2.6, {0.02}, 0, 0},
    {PetState::walkiesNudge, {0.55}, 8.5, sine(0.12, 4.5), 0.4, 0},
    {PetState::stretchBreak, {0.65}, 10.5, sine(0.08, 2.5), 0.55, 0},
    {PetState::agentThinking, {0.6}, 3.5, {0.18}, 0, 0},
    {PetState::agentWorking, {0.45}, 10, sine(0.06, 5), 0.2, 0},
    {PetState::agentDone, {0.75}, 15, sine(0.12, 7), 1, 0},
    {PetState::agentNeedsInput, {0.6}, 3.5, {0.18}, 0, 0},
    {PetState::agentError, {-0.8}, 1.2, {-0.14}, 0, 0},
};
static_assert(rowsFollowStates(kMotionTargets));

// Counts a timer down while it is above 0, never below; true when it reached 0 just now.
bool countDown(double& remaining, double dt) {
  if (!(remaining > 0)) return false;
  remaining = std::max(remaining - dt, 0.0);
  return remaining == 0;
}

// 1 - e^(-min(k dt, 1)): how far a value smoothed at rate k moves towards its goal this tick.
double smoothing(double rate, double dt) { return 1 - std::exp(-std::min(rate * dt, 1.0)); }

void smooth(double& value, double goal, double rate, double dt) {
  value += (goal - value) * smoothing(rate, dt);
}

void snapBelow(double& value, double rest) {
  if (value < rest) value = 0;
}

void stepBody(SpringPhysics2D& spring, double dt) {
  spring.step(dt);
  const double values[] = {spring.offsetX, spring.offsetY, spring.velocityX, spring.velocityY};
  for (const double value : values) {
    if (!std::isfinite(value) || std::fabs(value) > kSpringLimit) {
      spring = SpringPhysics2D(spring.stiffness, spring.damping);
      return;
    }
  }
}

bool idleClockRuns(const InnerState& s) {
  const bool restingState = s.currentState == PetState::idle || s.currentState == PetState::blink ||
                            s.currentState == PetState::sniff || s.currentState == PetState::sleep;
  return restingState && !s.isDragging && s.agentState == AgentStateValue::idle &&
         !s.isFocusActive && !s.isWalkiesNudgeActive && !s.isStretchActive && !s.isWaterActive;
}

void advanceFrame(InnerState& s, const StateAnimationSpec& animation, double dt) {
  const auto count = static_cast<std::int64_t>(animation.frames.size());
  s.frameElapsedMs += dt * 1000;
  const auto& frame = animation.frames[static_cast<std::size_t>(std::min(s.frameIndex, count - 1))];
  if (s.frameElapsedMs < static_cast<double>(frame.durationMs)) return;
  s.frameElapsedMs = 0;  // the excess is dropped
  if (s.frameIndex + 1 < count) {
    ++s.frameIndex;
  } else if (animation.loop) {
    s.frameIndex = 0;
  } else {
    s.currentState = PetState::idle;
    s.frameIndex = 0;
  }
}

void secondaryMotion(InnerState& s, double dt) {
  using namespace motion;
  const double h = std::min(dt, kMaxSpringStep);

  s.squashVelocity += (-kSquashStiffness * s.squashOffset - kSquashDamping * s.squashVelocity) * h;
  s.squashOffset += s.squashVelocity * h;
  if (std::fabs(s.squashOffset) < kSquashRestOffset &&
      std::fabs(s.squashVelocity) < kSquashRestVelocity) {
    s.squashOffset = 0;
    s.squashVelocity = 0;
  }

  smooth(s.pressDepth, s.isPressing ? 1 : 0, kPressRate, dt);
  snapBelow(s.pressDepth, kPressRest);

  double swingTarget = 0;
  if (s.isDragging) {
    smooth(s.dragBlend, 1, kDragInRate, dt);
    swingTarget = std::clamp(kSwingPerVelocity * s.dragVelocityX, -kSwingLimit, kSwingLimit);
  } else {
    smooth(s.dragBlend, 0, kDragOutRate, dt);
    snapBelow(s.dragBlend, kDragRest);
  }
  s.dragSwingVelocity +=
      (-kSwingDamping * s.dragSwingVelocity + (swingTarget - s.dragSwingAngle) * kSwingStiffness) *
      h;
  s.dragSwingAngle += s.dragSwingVelocity * h;
  if (!s.isDragging && std::fabs(s.dragSwingAngle) < kSwingRestAngle &&
      std::fabs(s.dragSwingVelocity) < kSwingRestVelocity) {
    s.dragSwingAngle = 0;
    s.dragSwingVelocity = 0;
  }

  s.clickPulse *= std::exp(-std::min(kClickPulseDecay * dt, 1.0));
  snapBelow(s.clickPulse, kClickPulseRest);

  smooth(s.smoothPupilX, s.targetPupilX, kPupilRate, dt);
  smooth(s.smoothPupilY, s.targetPupilY, kPupilRate, dt);

  const double strikeDecay = std::exp(-std::min(kStrikeDecay * dt, 1.0));
  s.leftKeyStrike *= strikeDecay;
  s.rightKeyStrike *= strikeDecay;
  snapBelow(s.leftKeyStrike, kStrikeRest);
  snapBelow(s.rightKeyStrike, kStrikeRest);

  const bool typing =
      s.currentState == PetState::typingBounce || s.currentState == PetState::zoomies;
  if (s.showMiniKeyboard && typing) {
    smooth(s.keyboardProgress, 1, kKeyboardInRate, dt);
  } else {
    smooth(s.keyboardProgress, 0, kKeyboardOutRate, dt);
    snapBelow(s.keyboardProgress, kKeyboardRest);
  }

  const MotionTargets& targets = kMotionTargets[indexOf(s.currentState)];
  const TermInputs in = termInputs(s);
  s.tailPhase += targets.tailRate * dt;
  smooth(s.smoothHeadTilt, evaluate(targets.headTilt, in), kFaceRate, dt);
  smooth(s.smoothEarLift, evaluate(targets.earLift, in) - kEarPressDrop * s.pressDepth, kFaceRate,
         dt);
  smooth(s.smoothTongueOut, targets.tongue, kFaceRate, dt);
  smooth(s.smoothSleepCurl, targets.sleepCurl, kSleepCurlRate, dt);

  smooth(s.stretchBow, s.currentState == PetState::stretchBreak ? 1 : 0, kStretchRate, dt);
  snapBelow(s.stretchBow, kStretchRest);
}

}  // namespace

void PetStateMachine::tick(double dtArgument) {
  // NaN and negative steps count as 0; a step past a day as a day, which every timer has ended by.
  const double dt = dtArgument > 0 ? std::min(dtArgument, kMaxDurationSeconds) : 0;
  std::lock_guard lock(mutex_);
  InnerState& s = state_;

  s.currentTime += dt;
  s.elapsedTime += dt;
  stepBody(s.spring, dt);

  if (s.demoTypingRemaining > 0) {
    s.demoTypingRemaining = std::max(s.demoTypingRemaining - dt, 0.0);
    s.demoTypingAccum += dt;
    if (s.demoTypingAccum >= kDemoKeyInterval) {
      s.demoTypingAccum = 0;
      registerKeystroke(s, spec_, s.currentTime, std::nullopt);
    }
  }

  countDown(s.activeHoldRemaining, dt);
  // Zoomies never outlast typing.
  if (countDown(s.typingCooldownRemaining, dt)) s.zoomiesCooldownRemaining = 0;
  countDown(s.zoomiesCooldownRemaining, dt);
  countDown(s.scrollCooldownRemaining, dt);
  countDown(s.petRemaining, dt);
  countDown(s.boopHappyRemaining, dt);

  // A fetch ends when its time runs out, and one started with no time at all ends here at once.
  if (s.isFetching) {
    countDown(s.fetchRemaining, dt);
    if (!(s.fetchRemaining > 0)) {
      s.isFetching = false;
      s.fetchRemaining = 0;
      s.facingRight = s.defaultFacingRight;
      hop(s, kFetchCatchHop);
    }
  }

  if (s.agentState != AgentStateValue::idle && countDown(s.agentTTLRemaining, dt)) {
    s.agentState = AgentStateValue::idle;
  }
  // A bubble whose time is 0 from the start stays until it is replaced or cleared.
  if (countDown(s.speechTTLRemaining, dt)) s.speechBubble.reset();
  if (countDown(s.reminderBubbleTTL, dt)) s.reminderBubble.reset();

  const double windowStart = s.currentTime - spec_.typing.windowSeconds;
  std::erase_if(s.keyTimestamps, [&](double stamp) { return stamp < windowStart; });

  if (idleClockRuns(s)) {
    s.idleElapsedSeconds += dt;
    s.blinkTimerSeconds += dt;
  } else {
    s.idleElapsedSeconds = 0;
    s.blinkTimerSeconds = 0;
  }

  if (const StateAnimationSpec* animation = animationFor(s.currentState)) {
    advanceFrame(s, *animation, dt);
  }

  if (s.currentState == PetState::idle && !s.isBlinking &&
      s.blinkTimerSeconds >= s.nextBlinkDelaySeconds) {
    s.isBlinking = true;
    s.blinkTimerSeconds = 0;
    s.blinkElapsed = 0;
    // Uniform over the closed range: 2^53 evenly spaced steps from the lower to the upper bound.
    const double lowest = spec_.timers.blinkMinSeconds;
    const double highest = spec_.timers.blinkMaxSeconds;
    const double unit = static_cast<double>(randomSource_() >> 11) / 9007199254740991.0;
    s.nextBlinkDelaySeconds = std::min(lowest + unit * (highest - lowest), highest);
  }
  if (s.isBlinking) {
    s.blinkElapsed += dt;
    if (s.blinkElapsed >= kBlinkSeconds) {
      s.isBlinking = false;
      s.blinkElapsed = 0;
    }
  }

  selectState(s);
  secondaryMotion(s, dt);
}

}  // namespace tailwick
