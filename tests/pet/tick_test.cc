#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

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

TEST(Tick, ANegativeOrNonNumericStepAdvancesNothingButStillSelects) {
  for (const double dt : {-1.0, kNaN, -kInf, 0.0}) {
    SCOPED_TRACE(dt);
    PetStateMachine machine(testSpec());
    for (int i = 0; i < 8; ++i) machine.recordKeystroke(i * 0.05, std::nullopt);
    machine.setEnableZoomies(false);
    ASSERT_EQ(machine.currentState(), PetState::zoomies);
    const InnerState before = machine.snapshot();

    machine.tick(dt);
    const InnerState after = machine.snapshot();
    EXPECT_EQ(after.currentState, PetState::typingBounce);
    EXPECT_EQ(after.elapsedTime, before.elapsedTime);
    EXPECT_EQ(after.currentTime, before.currentTime);
    EXPECT_EQ(after.typingCooldownRemaining, before.typingCooldownRemaining);
    EXPECT_EQ(after.activeHoldRemaining, before.activeHoldRemaining);
    EXPECT_EQ(after.spring, before.spring);
    EXPECT_EQ(after.leftKeyStrike, before.leftKeyStrike);
  }
}

TEST(Tick, AStepPastADayCountsAsADay) {
  for (const double dt : {kInf, 1e300, 86400.0 * 2}) {
    SCOPED_TRACE(dt);
    PetStateMachine machine(testSpec());
    machine.applyIPC(IPCMessage::agentState(AgentStateValue::thinking, "x", 0.0));
    machine.tick(dt);
    machine.tick(dt);
    const InnerState s = machine.snapshot();
    EXPECT_EQ(s.elapsedTime, 2 * 86400.0);
    EXPECT_EQ(s.currentState, PetState::agentThinking);
    EXPECT_EQ(pet_test::poseRangeProblem(machine.currentPose()), std::nullopt);
  }
}

TEST(Tick, TheSpringsSeeAtMostAFiftiethOfASecondButTimersTheWholeStep) {
  PetStateMachine machine(testSpec());
  machine.triggerPet();
  machine.tick(0.5);
  SpringPhysics2D expected(220, 14);
  expected.applyImpulse(0, -45);
  expected.step(0.05);
  const InnerState s = machine.snapshot();
  EXPECT_EQ(s.spring, expected);
  EXPECT_DOUBLE_EQ(s.petRemaining, 1.6 - 0.5);
  EXPECT_EQ(s.elapsedTime, 0.5);
}

TEST(Tick, ANonLoopingAnimationReturnsToIdleOrStartsOver) {
  const struct {
    double petSeconds;
    std::vector<std::int64_t> frames;
    PetState last;
  } cases[] = {
      {1.6, {0, 1, 1, 0}, PetState::petHappy},  // still petted: the animation starts over
      {0.2, {0, 1, 1, 0}, PetState::idle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.petSeconds);
    AnimationSpec spec = testSpec();
    spec.timers.petGestureDurationSeconds = c.petSeconds;
    spec.states["pet_happy"] = {false, {testFrame("a", 100), testFrame("b", 100)}};
    PetStateMachine machine(spec);
    machine.triggerPet();
    std::vector<std::int64_t> frames;
    for (int i = 0; i < 4; ++i) {
      machine.tick(0.06);
      frames.push_back(machine.currentFrameIndex());
      if (i < 3) {
        EXPECT_EQ(machine.currentState(), PetState::petHappy);
      }
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(machine.currentState(), c.last);
  }
}

TEST(Tick, FramesOfTheIdleAnimationStandInForStatesWithoutOne) {
  PetStateMachine machine(testSpec());
  EXPECT_EQ(machine.currentFrameSpec().body, "sit");
  machine.tick(0.4);
  EXPECT_EQ(machine.currentFrameSpec().body, "sit_b");
  machine.triggerPet();  // pet_happy has no animation of its own
  EXPECT_EQ(machine.currentState(), PetState::petHappy);
  EXPECT_EQ(machine.currentFrameSpec().body, "sit");
  machine.tick(0.4);
  EXPECT_EQ(machine.currentFrameSpec().body, "sit_b");
  machine.tick(0.4);
  EXPECT_EQ(machine.currentFrameSpec().body, "sit");  // idle loops
}

TEST(Tick, AnAgentDoneEndsWithItsBubbleAfterItsTime) {
  PetStateMachine machine(testSpec());
  machine.applyIPC(IPCMessage::agentState(AgentStateValue::done, "Woof! Done!", 6.0));
  for (int i = 1; i <= 11; ++i) {
    machine.tick(0.5);
    EXPECT_EQ(machine.currentState(), PetState::agentDone) << i;
    EXPECT_EQ(machine.speechBubbleText(), "Woof! Done!") << i;
  }
  machine.tick(0.5);
  EXPECT_EQ(machine.currentState(), PetState::idle);
  EXPECT_EQ(machine.speechBubbleText(), std::nullopt);
  EXPECT_EQ(machine.snapshot().agentState, AgentStateValue::idle);
}

TEST(Tick, AReactionStaysAMomentOrTheTimeItIsGiven) {
  const struct {
    std::optional<double> seconds;
    double lasts;
  } cases[] = {{std::nullopt, 2.5}, {8.0, 8.0}, {0.0, 2.5}, {-3.0, 2.5}, {kNaN, 2.5}, {kInf, 2.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds ? std::to_string(*c.seconds) : "none");
    PetStateMachine machine(testSpec());
    machine.showReaction("Found Codex \u2014 wire it from the menu", c.seconds);
    machine.tick(c.lasts - 0.1);
    EXPECT_EQ(machine.speechBubbleText(), "Found Codex \u2014 wire it from the menu");
    machine.tick(0.2);
    EXPECT_EQ(machine.speechBubbleText(), std::nullopt);
  }
}

TEST(Tick, AZeroTTLHoldsTheAgentStateAndItsBubble) {
  PetStateMachine machine(testSpec());
  machine.applyIPC(IPCMessage::agentState(AgentStateValue::working, "Compiling", 0.0));
  tickFor(machine, 100, 10);
  EXPECT_EQ(machine.currentState(), PetState::agentWorking);
  EXPECT_EQ(machine.speechBubbleText(), "Compiling");
  EXPECT_EQ(machine.snapshot().idleElapsedSeconds, 0);
}

TEST(Tick, AnIdlePetFallsAsleepAndDropsItsRateOnlyOnceCurledUp) {
  PetStateMachine machine(testSpec());
  tickFor(machine, 29, 0.1);
  EXPECT_EQ(machine.currentState(), PetState::idle);
  EXPECT_EQ(machine.recommendedFPS(), 12);
  bool sawIdleRateAsleep = false;
  bool sawSleepRate = false;
  for (int i = 0; i < 40; ++i) {
    machine.tick(0.1);
    const InnerState s = machine.snapshot();
    if (s.currentState != PetState::sleep) continue;
    const bool curled = s.smoothSleepCurl > 0.98;
    EXPECT_EQ(machine.recommendedFPS(), curled ? 4 : 12) << s.smoothSleepCurl;
    sawIdleRateAsleep |= !curled;
    sawSleepRate |= curled;
  }
  EXPECT_TRUE(sawIdleRateAsleep);
  EXPECT_TRUE(sawSleepRate);
  EXPECT_EQ(machine.currentPose().expression, DogExpression::sleep);
  EXPECT_EQ(machine.currentPose().fx, DogFX::zzz);
}

TEST(Tick, WithoutASleepRateTheDocumentDefaultsToSix) {
  AnimationSpec spec = testSpec();
  spec.fps.sleep.reset();
  PetStateMachine machine(spec);
  tickFor(machine, 100, 0.1);
  ASSERT_EQ(machine.currentState(), PetState::sleep);
  EXPECT_EQ(machine.recommendedFPS(), 6);
}

TEST(Tick, SleepSwitchedOffNeverSleeps) {
  PetStateMachine machine(testSpec());
  DogProfile profile;
  profile.enableSleep = false;
  machine.applySettings(profile);
  tickFor(machine, 1000, 1);
  EXPECT_EQ(machine.currentState(), PetState::idle);
  EXPECT_GE(machine.snapshot().idleElapsedSeconds, 1000);
}

TEST(Tick, AFocusSessionKeepsThePetAwake) {
  PetStateMachine machine(testSpec());
  machine.setFocusActive(true);
  tickFor(machine, 100, 1);
  EXPECT_EQ(machine.currentState(), PetState::focusMode);
  EXPECT_EQ(machine.snapshot().idleElapsedSeconds, 0);
  machine.setFocusActive(false);
  tickFor(machine, 4, 1);
  EXPECT_EQ(machine.currentState(), PetState::sleep);
}

TEST(Tick, AFetchRunEndsFacingTheDefaultWayWithAHop) {
  PetStateMachine machine(testSpec());
  machine.applyIPC(IPCMessage::action(IPCActionValue::fetch));
  machine.setFacingRight(false);
  tickFor(machine, 6, 0.5);
  InnerState s = machine.snapshot();
  ASSERT_TRUE(s.isFetching);
  EXPECT_FALSE(s.facingRight);
  EXPECT_EQ(s.currentState, PetState::fetchRun);
  EXPECT_TRUE(s.spring.isSettled());

  machine.tick(0.25);
  s = machine.snapshot();
  EXPECT_FALSE(s.isFetching);
  EXPECT_EQ(s.fetchRemaining, 0);
  EXPECT_TRUE(s.facingRight);
  EXPECT_EQ(s.spring.velocityY, -80);
  EXPECT_EQ(s.currentState, PetState::idle);
}

// A fetch with no time to run used to leave the pet fetching for ever, since its timer only
// counts down while above 0; it now ends at the next tick, like one that ran out.
TEST(Tick, AFetchWithoutTimeEndsAtTheNextTick) {
  for (const double duration : {0.0, -1.0, kNaN, -kInf}) {
    for (const double dt : {0.016, 0.0}) {
      SCOPED_TRACE(::testing::PrintToString(duration) + " ticked by " +
                   ::testing::PrintToString(dt));
      PetStateMachine machine(testSpec());
      machine.setFacingRight(false);
      machine.triggerFetch(duration);
      EXPECT_EQ(machine.currentState(), PetState::fetchRun);
      EXPECT_EQ(machine.consumeSoundCues(), std::vector<SoundCue>{SoundCue::happyArf});
      machine.tick(dt);
      const InnerState s = machine.snapshot();
      EXPECT_FALSE(s.isFetching);
      EXPECT_TRUE(s.facingRight);
      EXPECT_EQ(s.currentState, PetState::idle);
      EXPECT_LT(s.spring.velocityY, -79);
    }
  }
}

TEST(Tick, AnEndlessFetchLastsADay) {
  PetStateMachine machine(testSpec());
  machine.triggerFetch(kInf);
  EXPECT_EQ(machine.snapshot().fetchRemaining, 86400);
  EXPECT_EQ(machine.snapshot().activeHoldRemaining, 86400);
  machine.tick(86400);
  EXPECT_FALSE(machine.snapshot().isFetching);
}

TEST(Tick, ZoomiesNeverOutlastTyping) {
  PetStateMachine machine(testSpec());
  for (int i = 0; i < 8; ++i) machine.recordKeystroke(i * 0.05, std::nullopt);
  ASSERT_EQ(machine.currentState(), PetState::zoomies);
  machine.tick(0.2);
  const InnerState s = machine.snapshot();
  EXPECT_EQ(s.typingCooldownRemaining, 0);
  EXPECT_EQ(s.zoomiesCooldownRemaining, 0);
  EXPECT_EQ(s.currentState, PetState::idle);
}

TEST(Tick, TheTypingDemoTypesEvenWithKeyboardReactionOff) {
  for (const bool reaction : {true, false}) {
    SCOPED_TRACE(reaction);
    PetStateMachine machine(testSpec());
    DogProfile profile;
    profile.enableKeyboardReaction = reaction;
    machine.applySettings(profile);
    machine.triggerTypingBurstDemo(1.0);
    EXPECT_EQ(machine.snapshot().activeHoldRemaining, 1.5);
    std::vector<std::int64_t> keys;
    for (int i = 0; i < 12; ++i) {
      machine.tick(0.125);  // a key every second tick, while the burst lasts
      keys.push_back(machine.snapshot().activeKeyIndex);
    }
    EXPECT_EQ(keys, (std::vector<std::int64_t>{0, 1, 1, 5, 5, 0, 0, 4, 4, 4, 4, 4}));
    EXPECT_EQ(machine.snapshot().demoTypingRemaining, 0);
  }
}

TEST(Tick, BlinkPausesAreUniformOverTheClosedRangeAndRepeatWithTheSeed) {
  const struct {
    double min;
    double max;
    double lowest;
    double highest;
  } cases[] = {
      {1, 3, 1, 3},
      {3, 1, 1, 3},  // bounds in the wrong order are taken as a range
      {2, 2, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.min) + ".." + ::testing::PrintToString(c.max));
    const auto pauses = [&](std::uint64_t seed) {
      AnimationSpec spec = testSpec();
      spec.timers.blinkMinSeconds = c.min;
      spec.timers.blinkMaxSeconds = c.max;
      spec.timers.sleepAfterIdleSeconds = 1e9;
      PetStateMachine machine(spec, true, seed);
      std::vector<double> seen;
      double last = machine.snapshot().nextBlinkDelaySeconds;
      EXPECT_EQ(last, c.lowest);  // the first pause is the shortest one
      for (int i = 0; i < 2000 && seen.size() < 40; ++i) {
        machine.tick(0.1);
        const double next = machine.snapshot().nextBlinkDelaySeconds;
        if (machine.snapshot().isBlinking && machine.snapshot().blinkElapsed == 0.1) {
          seen.push_back(next);
        }
        last = next;
      }
      return seen;
    };
    const std::vector<double> first = pauses(7);
    ASSERT_EQ(first.size(), 40u);
    for (const double pause : first) {
      EXPECT_GE(pause, c.lowest);
      EXPECT_LE(pause, c.highest);
    }
    EXPECT_EQ(pauses(7), first);
    const std::set<double> distinct(first.begin(), first.end());
    if (c.lowest < c.highest) {
      EXPECT_GT(distinct.size(), 30u);
      EXPECT_NE(pauses(8), first);
    } else {
      EXPECT_EQ(distinct.size(), 1u);
    }
  }
}

TEST(Tick, RecommendedFrameRateFollowsMotion) {
  PetStateMachine machine(testSpec());
  EXPECT_EQ(machine.recommendedFPS(), 12);
  machine.recordKeystroke();
  EXPECT_EQ(machine.recommendedFPS(), 60);
  tickFor(machine, 60, 0.05);
  EXPECT_EQ(machine.recommendedFPS(), 12);  // settled exactly

  machine.beginPress();
  tickFor(machine, 60, 0.05);
  EXPECT_EQ(machine.recommendedFPS(), 60);  // held down
  machine.completeClickBoop(false);
  tickFor(machine, 60, 0.05);
  EXPECT_EQ(machine.recommendedFPS(), 12);

  machine.applyIPC(IPCMessage::agentState(AgentStateValue::thinking, std::nullopt, 0.0));
  tickFor(machine, 60, 0.05);
  EXPECT_EQ(machine.recommendedFPS(), 60);  // a lively state
  machine.applyIPC(IPCMessage::agentState(AgentStateValue::error, std::nullopt, 0.0));
  tickFor(machine, 60, 0.05);
  EXPECT_EQ(machine.recommendedFPS(), 12);
}

}  // namespace
}  // namespace tailwick
