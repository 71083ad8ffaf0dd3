// Animation documents built by hand need not satisfy what the loader checks; the engine must still
// run on them without crashing, hanging or leaving a pose value out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "pose_ranges.h"
#include "tailwick/pet/pet_state_machine.h"
#include "test_spec.h"

namespace tailwick {
namespace {

using pet_test::testFrame;
using pet_test::testSpec;
using pet_test::tickFor;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A bit of everything, checking every pose and read-out on the way.
void runBusyScene(PetStateMachine& machine) {
  const std::function<void(PetStateMachine&)> events[] = {
      [](PetStateMachine& m) {
        for (int i = 0; i < 20; ++i) m.recordKeystroke(i * 0.02, std::nullopt);
      },
      [](PetStateMachine& m) { m.triggerPet(); },
      [](PetStateMachine& m) {
        m.beginDrag();
        m.setDragVelocity(2000, 0);
      },
      [](PetStateMachine& m) { m.endDrag(3000, 3000); },
      [](PetStateMachine& m) { m.triggerFetch(0.5); },
      [](PetStateMachine& m) { m.applyIPC(IPCMessage::agentState(AgentStateValue::done)); },
      [](PetStateMachine& m) { m.triggerTypingBurstDemo(0.5); },
      [](PetStateMachine&) {},  // long enough idle to sleep
  };
  for (const auto& event : events) {
    event(machine);
    for (int i = 0; i < 60; ++i) {
      machine.tick(0.05);
      ASSERT_EQ(pet_test::poseRangeProblem(machine.currentPose()), std::nullopt);
      const SpringOffset spring = machine.springOffset();
      ASSERT_TRUE(std::isfinite(spring.x) && std::isfinite(spring.y));
      const double fps = machine.recommendedFPS();
      ASSERT_TRUE(std::isfinite(fps) && fps > 0) << fps;
      machine.currentFrameSpec();
      machine.speechBubbleText();
    }
  }
}

TEST(DegenerateDocuments, TheEngineRunsOnEveryOne) {
  const struct {
    const char* name;
    std::function<void(AnimationSpec&)> spoil;
  } cases[] = {
      {"no animations at all", [](AnimationSpec& s) { s.states.clear(); }},
      {"an idle animation without frames",
       [](AnimationSpec& s) { s.states["idle"].frames.clear(); }},
      {"no idle, one non-looping state",
       [](AnimationSpec& s) {
         s.states.clear();
         s.states["pet_happy"] = {false, {testFrame("a", 50)}};
       }},
      {"frames of no or negative duration",
       [](AnimationSpec& s) {
         s.states["idle"] = {true, {testFrame("a", 0), testFrame("b", -5)}};
         s.states["typing_bounce"] = {false, {testFrame("c", 0)}};
       }},
      {"a frame that never ends",
       [](AnimationSpec& s) {
         s.states["idle"] = {true, {testFrame("a", std::numeric_limits<std::int64_t>::max())}};
       }},
      {"blink bounds in the wrong order",
       [](AnimationSpec& s) {
         s.timers.blinkMinSeconds = 0.5;
         s.timers.blinkMaxSeconds = 0;
       }},
      {"springs that are not numbers",
       [](AnimationSpec& s) {
         s.physics.springStiffness = kNaN;
         s.physics.springDamping = kInf;
       }},
      {"springs that push away",
       [](AnimationSpec& s) {
         s.physics.springStiffness = -500;
         s.physics.springDamping = -30;
       }},
      {"a spring too stiff to integrate",
       [](AnimationSpec& s) { s.physics.springStiffness = 1e7; }},
      {"an undamped spring",
       [](AnimationSpec& s) {
         s.physics.springStiffness = 0;
         s.physics.springDamping = 0;
       }},
      {"timings that are not numbers",
       [](AnimationSpec& s) {
         s.fps = {kNaN, kNaN, kNaN, kNaN, kNaN};
         s.timers.blinkMinSeconds = kNaN;
         s.timers.blinkMaxSeconds = kNaN;
         s.timers.sleepAfterIdleSeconds = kNaN;
         s.timers.petGestureDurationSeconds = kNaN;
         s.typing = {kNaN, kNaN, kNaN};
       }},
      {"endless timings",
       [](AnimationSpec& s) {
         s.fps = {kInf, kInf, kInf, kInf, kInf};
         s.timers.blinkMinSeconds = kInf;
         s.timers.blinkMaxSeconds = kInf;
         s.timers.sleepAfterIdleSeconds = kInf;
         s.timers.petGestureDurationSeconds = kInf;
         s.typing = {kInf, -kInf, kInf};
       }},
      {"negative timings",
       [](AnimationSpec& s) {
         s.fps = {-1, -1, -1, -1, -1};
         s.timers.blinkMinSeconds = -3;
         s.timers.blinkMaxSeconds = -1;
         s.timers.sleepAfterIdleSeconds = -1;
         s.timers.petGestureDurationSeconds = -1;
         s.typing = {-1, -1, -1};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationSpec spec = testSpec();
    c.spoil(spec);
    PetStateMachine machine(spec);
    runBusyScene(machine);
  }
}

TEST(DegenerateDocuments, NumbersAreGuardedOnceAtConstruction) {
  AnimationSpec spec = testSpec();
  spec.fps = {0.0, kNaN, 30, -60, kNaN};
  spec.timers.blinkMinSeconds = 9;
  spec.timers.blinkMaxSeconds = kNaN;
  spec.timers.sleepAfterIdleSeconds = 1e12;
  spec.typing = {-2, kNaN, kInf};
  spec.physics.springStiffness = -1;
  spec.physics.springDamping = kInf;
  const PetStateMachine machine(spec);

  const AnimationSpec& guarded = machine.spec();
  EXPECT_EQ(guarded.fps.sleep, std::nullopt);
  EXPECT_EQ(guarded.fps.sleepFPS(), 6);
  EXPECT_EQ(guarded.fps.idle, 12);
  EXPECT_EQ(guarded.fps.drag, 60);
  EXPECT_EQ(guarded.fps.activeHoldSeconds, 0);
  EXPECT_EQ(guarded.timers.blinkMinSeconds, 0);
  EXPECT_EQ(guarded.timers.blinkMaxSeconds, 9);
  EXPECT_EQ(guarded.timers.sleepAfterIdleSeconds, 86400);
  EXPECT_EQ(guarded.typing.windowSeconds, 0);
  EXPECT_EQ(guarded.typing.zoomiesKeysPerSecond, kInf);
  EXPECT_EQ(guarded.typing.zoomiesCooldownSeconds, 86400);
  EXPECT_EQ(guarded.physics.springStiffness, 0);
  EXPECT_EQ(guarded.physics.springDamping, 0);
  EXPECT_EQ(machine.recommendedFPS(), 12);
}

TEST(DegenerateDocuments, WithNothingToPlayTheFrameIsBlankAndStays) {
  AnimationSpec spec = testSpec();
  spec.states.clear();
  spec.states["idle"] = {true, {}};
  spec.states["pet_happy"] = {false, {testFrame("happy", 100)}};
  PetStateMachine machine(spec);
  tickFor(machine, 10, 0.1);
  EXPECT_EQ(machine.currentFrameSpec(), AnimationFrameSpec{});
  EXPECT_EQ(machine.currentFrameIndex(), 0);
  EXPECT_EQ(machine.snapshot().frameElapsedMs, 0);

  machine.triggerPet();
  EXPECT_EQ(machine.currentFrameSpec().body, "happy");
  tickFor(machine, 1, 0.1);  // the single frame ends and the state is chosen again
  EXPECT_EQ(machine.currentState(), PetState::petHappy);
  tickFor(machine, 20, 0.1);
  EXPECT_EQ(machine.currentState(), PetState::idle);
  EXPECT_EQ(machine.currentFrameSpec(), AnimationFrameSpec{});
}

TEST(DegenerateDocuments, FramesWithoutDurationAdvanceOneAtATick) {
  AnimationSpec spec = testSpec();
  spec.states["idle"] = {true, {testFrame("a", 0), testFrame("b", -5), testFrame("c", 0)}};
  PetStateMachine machine(spec);
  std::string bodies;
  for (int i = 0; i < 6; ++i) {
    machine.tick(0);
    bodies += machine.currentFrameSpec().body;
  }
  EXPECT_EQ(bodies, "bcabca");
}

TEST(DegenerateDocuments, ALongTypingWindowKeepsItsListBounded) {
  AnimationSpec spec = testSpec();
  spec.typing.windowSeconds = 1e9;
  spec.typing.zoomiesKeysPerSecond = 1e9;
  PetStateMachine machine(spec);
  for (int i = 0; i < 5000; ++i) machine.recordKeystroke(i * 0.01, std::nullopt);
  const InnerState s = machine.snapshot();
  ASSERT_EQ(s.keyTimestamps.size(), 4096u);
  EXPECT_EQ(s.keyTimestamps.back(), 4999 * 0.01);
  EXPECT_EQ(s.keyTimestamps.front(), 904 * 0.01);
}

}  // namespace
}  // namespace tailwick
