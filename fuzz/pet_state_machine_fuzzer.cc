// Drives the behaviour engine with random operation sequences on a hand-built animation document
// that may be degenerate (no idle animation, empty frame lists, frames of no or negative
// duration, blink bounds in the wrong order, timings and spring constants that are not numbers).
// After every operation the pose and the read-outs must be finite and inside their ranges; the
// process aborts otherwise.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "pose_ranges.h"
#include "tailwick/pet/pet_state_machine.h"

namespace {

using namespace tailwick;

constexpr int kMaxOperations = 4000;

// Numbers that have found faults in engines like this one, and any other double besides.
double number(FuzzedDataProvider& data) {
  static constexpr double kInteresting[] = {
      0,
      -0.0,
      1,
      -1,
      0.016,
      0.05,
      0.5,
      3.2,
      0.03,
      0.15,
      1e-12,
      1e9,
      -1e9,
      1e300,
      -1e300,
      86400,
      1e6,
      2,
      0.16,
      0.98,
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::denorm_min(),
  };
  switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return data.PickValueInArray(kInteresting);
    case 1:
      return data.ConsumeFloatingPointInRange(-2.0, 2.0);
    default:
      return data.ConsumeFloatingPoint<double>();
  }
}

// A small positive step most of the time, so that time really passes.
double step(FuzzedDataProvider& data) {
  return data.ConsumeBool() ? data.ConsumeFloatingPointInRange(0.0, 0.1) : number(data);
}

std::int64_t duration(FuzzedDataProvider& data) {
  static constexpr std::int64_t kDurations[] = {0,
                                                -5,
                                                1,
                                                16,
                                                90,
                                                400,
                                                std::numeric_limits<std::int64_t>::max(),
                                                std::numeric_limits<std::int64_t>::min()};
  return data.PickValueInArray(kDurations);
}

AnimationSpec document(FuzzedDataProvider& data) {
  AnimationSpec spec;
  spec.canvasSize = 32;
  spec.fps = {4, 12, 30, 60, 1.5};
  spec.timers = {2, 5, 3, 1.6, 25, 5, 45};
  spec.typing = {1, 8, 1.2};
  spec.physics = {220, 14, 0.12, 8};
  double* const tunings[] = {
      &spec.fps.idle,
      &spec.fps.drag,
      &spec.fps.activeHoldSeconds,
      &spec.timers.blinkMinSeconds,
      &spec.timers.blinkMaxSeconds,
      &spec.timers.sleepAfterIdleSeconds,
      &spec.timers.petGestureDurationSeconds,
      &spec.typing.windowSeconds,
      &spec.typing.zoomiesKeysPerSecond,
      &spec.typing.zoomiesCooldownSeconds,
      &spec.physics.springStiffness,
      &spec.physics.springDamping,
  };
  // A sound document unless the input asks to spoil some of its numbers.
  const int spoiled = data.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < spoiled; ++i) *data.PickValueInArray(tunings) = number(data);
  if (data.ConsumeBool()) spec.fps.sleep = number(data);

  for (const PetState state : kAllPetStates) {
    const int frames = data.ConsumeIntegralInRange(-1, 3);  // -1: no entry at all
    if (frames < 0) continue;
    StateAnimationSpec& animation = spec.states[std::string(rawValue(state))];
    animation.loop = data.ConsumeBool();
    for (int i = 0; i < frames; ++i) {
      animation.frames.push_back({"body" + std::to_string(i),
                                  "head",
                                  "up",
                                  "normal",
                                  "wag",
                                  "none",
                                  {1, 2},
                                  duration(data)});
    }
  }
  return spec;
}

std::optional<std::string> text(FuzzedDataProvider& data) {
  if (data.ConsumeBool()) return std::nullopt;
  return data.ConsumeRandomLengthString(80);
}

IPCMessage message(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      const auto state = data.PickValueInArray(kAllAgentStates);
      std::optional<double> ttl;
      if (data.ConsumeBool()) ttl = number(data);
      return IPCMessage::agentState(state, text(data), ttl, text(data));
    }
    case 1:
      return IPCMessage::action(data.PickValueInArray(kAllActions));
    default:
      return IPCMessage::pinMessage(text(data));
  }
}

DogProfile profile(FuzzedDataProvider& data) {
  DogProfile p;
  p.enableKeyboardReaction = data.ConsumeBool();
  p.showMiniKeyboard = data.ConsumeBool();
  p.enableZoomies = data.ConsumeBool();
  p.zoomiesThresholdKPS = number(data);
  p.enableEyeTracking = data.ConsumeBool();
  p.enableHeadTilt = data.ConsumeBool();
  p.enablePetting = data.ConsumeBool();
  p.enableScrollDig = data.ConsumeBool();
  p.enableSleep = data.ConsumeBool();
  p.sleepAfterSeconds = data.ConsumeIntegral<std::int64_t>();
  p.defaultFacingRight = data.ConsumeBool();
  p.equipFocusGlasses = data.ConsumeBool();
  p.pinnedMessage = text(data);
  if (data.ConsumeBool()) {
    p.coatPattern.emplace().spotDensity = number(data);
  }
  return p;
}

[[noreturn]] void fail(const std::string& problem) {
  std::fprintf(stderr, "pet_state_machine_fuzzer: %s\n", problem.c_str());
  std::abort();
}

void check(const PetStateMachine& machine) {
  if (const auto problem = pet_test::poseRangeProblem(machine.currentPose())) fail(*problem);
  const SpringOffset spring = machine.springOffset();
  if (!std::isfinite(spring.x) || !std::isfinite(spring.y)) fail("spring offset not finite");
  const double fps = machine.recommendedFPS();
  if (!std::isfinite(fps) || !(fps > 0)) fail("frame rate " + std::to_string(fps));
  const PupilOffset pupils = machine.pupilOffset();
  if (std::llabs(pupils.x) > 3 || std::llabs(pupils.y) > 3) fail("pupil offset out of range");
  const std::int64_t frame = machine.currentFrameIndex();
  if (frame < 0 || frame > 3) fail("frame index " + std::to_string(frame));
  machine.currentFrameSpec();
  machine.speechBubbleText();
}

void operate(PetStateMachine& machine, FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 33)) {
    case 0:
    case 1:
    case 2:
      machine.tick(step(data));
      break;
    case 3: {
      std::optional<double> at;
      if (data.ConsumeBool()) at = number(data);
      std::optional<std::int64_t> hand;
      if (data.ConsumeBool()) hand = data.ConsumeIntegral<std::int64_t>();
      machine.recordKeystroke(at, hand);
      break;
    }
    case 4: {
      const double delta = number(data);
      std::optional<double> at;
      if (data.ConsumeBool()) at = number(data);
      machine.recordScroll(delta, at);
      break;
    }
    case 5: {
      const double x = number(data);
      const double y = number(data);
      machine.recordCursor(x, y, data.ConsumeBool());
      break;
    }
    case 6:
      machine.triggerPet();
      break;
    case 7:
      machine.beginPress();
      break;
    case 8:
      machine.promotePressToDrag();
      break;
    case 9:
      machine.beginDrag();
      break;
    case 10:
      machine.completeClickBoop(data.ConsumeBool());
      break;
    case 11:
      machine.recordGlobalClick();
      break;
    case 12: {
      const double vx = number(data);
      machine.endDrag(vx, number(data));
      break;
    }
    case 13: {
      const double vx = number(data);
      machine.setDragVelocity(vx, number(data));
      break;
    }
    case 14:
      machine.triggerFetch(number(data));
      break;
    case 15:
      machine.setFocusActive(data.ConsumeBool());
      break;
    case 16:
      machine.celebrateFocusComplete();
      break;
    case 17:
      machine.triggerWalkiesNudge();
      break;
    case 18:
      machine.acknowledgeWalkies();
      break;
    case 19:
      machine.triggerStretchBreak();
      break;
    case 20:
      machine.acknowledgeStretch();
      break;
    case 21:
      machine.triggerWaterNudge();
      break;
    case 22:
      machine.acknowledgeWater();
      break;
    case 23:
      machine.triggerReminderDue(data.ConsumeRandomLengthString(80));
      break;
    case 24:
      machine.clearReminderDue();
      break;
    case 25:
      machine.celebrateReminderComplete();
      break;
    case 26:
      machine.setPinnedMessage(text(data));
      break;
    case 27:
      machine.applyIPC(message(data));
      break;
    case 28:
      machine.applySettings(profile(data));
      break;
    case 29:
      machine.setEnableZoomies(data.ConsumeBool());
      break;
    case 30:
      machine.setFacingRight(data.ConsumeBool());
      break;
    case 31:
      machine.triggerTypingBurstDemo(number(data));
      break;
    case 32:
      machine.consumeSoundCues();
      break;
    default:
      // A long run of ordinary frames, so that timers run out and springs settle.
      for (int i = 0; i < 120; ++i) machine.tick(1.0 / 60);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const bool zoomies = data.ConsumeBool();
  const auto seed = data.ConsumeIntegral<std::uint64_t>();
  PetStateMachine machine(document(data), zoomies, seed);
  check(machine);
  for (int i = 0; i < kMaxOperations && data.remaining_bytes() > 0; ++i) {
    operate(machine, data);
    check(machine);
  }
  return 0;
}
