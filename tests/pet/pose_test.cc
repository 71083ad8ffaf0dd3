/*
 * Checks what the behaviour engine reports to its viewers: the pose, the bubble text, the pupil
 * and spring offsets, and the dots that trail a bubble. The engine tests build their own machine
 * from testSpec(), feed it events and ticks, then read it back, so no test depends on another.
 * Where a value is approached gradually, the test first ticks until snapshot() shows the inner
 * state at rest, because the expected numbers hold only there. The BubbleEllipsis tests need no
 * machine, as its functions work on the arguments alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "pose_ranges.h"
#include "tailwick/pet/bubble_ellipsis.h"
#include "tailwick/pet/pet_state_machine.h"
#include "test_spec.h"

namespace tailwick {
namespace {

using pet_test::testSpec;
using pet_test::tickFor;

// No tick comes before the reads, so the default member values of PetPose must agree with what the
// engine computes from its starting state. Changing one without the other fails here.
TEST(CurrentPose, AFreshMachineHasTheDefaultPose) {
  PetStateMachine machine(testSpec());
  EXPECT_EQ(machine.currentPose(), PetPose{});
  EXPECT_EQ(machine.speechBubbleText(), std::nullopt);
  EXPECT_EQ(machine.pupilOffset(), PupilOffset{});
  EXPECT_EQ(machine.springOffset(), SpringOffset{});
}

// The cases fit a straight fall to the middle of the blink at 0.08 s and the same rise after it: 1
// - 0.04 / 0.08 = 0.5 on the way down, and 0.5 again at 0.12 s. At the middle the lid stops at
// 0.05 instead of 0.
TEST(CurrentPose, EyesCloseAtMidBlink) {
  const struct {
    double blinkElapsed;
    double openness;
  } cases[] = {{0.02, 0.75}, {0.04, 0.5}, {0.08, 0.05}, {0.12, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blinkElapsed);
    AnimationSpec spec = testSpec();
    spec.timers.blinkMinSeconds = 0;  // blink at the first idle tick
    PetStateMachine machine(spec);
    // One tick both starts the blink and ages it by the full step, so the step length is the
    // blink's elapsed time.
    machine.tick(c.blinkElapsed);
    ASSERT_TRUE(machine.snapshot().isBlinking);
    EXPECT_NEAR(machine.currentPose().eyeOpenness, c.openness, 1e-12);
  }
}

// Sleep is switched off so that the long wait without further input cannot replace the pressed
// pose with a sleeping one.
TEST(CurrentPose, APressSquintsAndSquashes) {
  PetStateMachine machine(testSpec());
  DogProfile awake;
  awake.enableSleep = false;
  machine.applySettings(awake);
  machine.beginPress();
  tickFor(machine, 60, 0.1);
  // The numbers below belong to a full press with no spring motion left. These checks stop the
  // test early if the wait was too short, instead of reporting a wrong squash or ear angle.
  ASSERT_EQ(machine.snapshot().pressDepth, 1);
  ASSERT_TRUE(machine.snapshot().spring.isSettled());
  const PetPose pose = machine.currentPose();
  EXPECT_NEAR(pose.eyeOpenness, 0.55, 1e-12);
  EXPECT_NEAR(pose.squashY, 0.87, 1e-12);
  // Width is the reciprocal of height, which keeps the body's area at 1: a height of 0.87 gives a
  // width of about 1.149.
  EXPECT_DOUBLE_EQ(pose.squashX, 1 / pose.squashY);
  EXPECT_NEAR(pose.earLift, -0.25, 1e-9);
}

// Every pose of a busy scene keeps its fields in range and the body its area.
TEST(CurrentPose, EveryPoseOfABusySceneIsSound) {
  PetStateMachine machine(testSpec());
  // The entries run in order on one machine and build on each other. The drag begun by the press
  // entry is still going when the next one reverses its velocity and the one after ends it, and
  // the stretch is acknowledged only after it was triggered.
  const std::function<void(PetStateMachine&)> events[] = {
      [](PetStateMachine& m) {
        for (int i = 0; i < 12; ++i) m.recordKeystroke();
      },
      [](PetStateMachine& m) { m.recordCursor(0.9, -0.9, true); },
      [](PetStateMachine& m) { m.recordCursor(-0.9, 0.9, true); },
      [](PetStateMachine& m) {
        m.beginPress();
        m.promotePressToDrag();
        m.setDragVelocity(-900, 50);
      },
      [](PetStateMachine& m) { m.setDragVelocity(900, -50); },
      [](PetStateMachine& m) { m.endDrag(400, 5000); },
      [](PetStateMachine& m) { m.completeClickBoop(true); },
      [](PetStateMachine& m) { m.triggerFetch(1); },
      [](PetStateMachine& m) {
        m.applyIPC(IPCMessage::agentState(AgentStateValue::done, "Done", 1.0));
      },
      [](PetStateMachine& m) { m.triggerStretchBreak(); },
      [](PetStateMachine& m) { m.acknowledgeStretch(); },
      [](PetStateMachine& m) { m.recordScroll(5); },
      [](PetStateMachine& m) { m.triggerTypingBurstDemo(2); },
  };
  std::set<PetState> states;
  for (const auto& event : events) {
    event(machine);
    for (int i = 0; i < 30; ++i) {
      // Long and short steps alternate, so the ranges are not checked at a single frame rate.
      // Thirty of them let 15 * 0.033 + 15 * 0.016 = 0.735 s pass before the next event.
      machine.tick(i % 2 ? 0.016 : 0.033);
      const PetPose pose = machine.currentPose();
      states.insert(pose.state);
      ASSERT_EQ(pet_test::poseRangeProblem(pose), std::nullopt) << rawValue(pose.state);
    }
  }
  // Guards the scene itself: if the events stopped changing the state, the range checks would
  // still pass on a machine that stays idle.
  EXPECT_GE(states.size(), 9u);
}

// Each row applies its set-up to a fresh machine and ticks one short frame, so nothing left from
// another row competes for the state. Face and effect alone do not identify a state: stretching
// and done both show happy with sparkles, and thinking and failed share the question effect.
TEST(CurrentPose, StatesShowTheirFaceAndEffect) {
  const struct {
    const char* name;
    std::function<void(PetStateMachine&)> setUp;
    PetState state;
    DogExpression expression;
    DogFX fx;
  } cases[] = {
      {"idle", [](PetStateMachine&) {}, PetState::idle, DogExpression::normal, DogFX::none},
      {"petted", [](PetStateMachine& m) { m.triggerPet(); }, PetState::petHappy,
       DogExpression::happy, DogFX::hearts},
      {"dragged", [](PetStateMachine& m) { m.beginDrag(); }, PetState::airSwimDrag,
       DogExpression::alert, DogFX::none},
      {"digging", [](PetStateMachine& m) { m.recordScroll(1); }, PetState::digScroll,
       DogExpression::alert, DogFX::dirt},
      {"fetching", [](PetStateMachine& m) { m.triggerFetch(2); }, PetState::fetchRun,
       DogExpression::happy, DogFX::tennisBall},
      {"focused", [](PetStateMachine& m) { m.setFocusActive(true); }, PetState::focusMode,
       DogExpression::normal, DogFX::focusGlasses},
      {"water", [](PetStateMachine& m) { m.triggerWaterNudge(); }, PetState::walkiesNudge,
       DogExpression::alert, DogFX::waterBowl},
      {"stretching", [](PetStateMachine& m) { m.triggerStretchBreak(); }, PetState::stretchBreak,
       DogExpression::happy, DogFX::sparkles},
      {"thinking",
       [](PetStateMachine& m) { m.applyIPC(IPCMessage::agentState(AgentStateValue::thinking)); },
       PetState::agentThinking, DogExpression::thinking, DogFX::question},
      {"done",
       [](PetStateMachine& m) { m.applyIPC(IPCMessage::agentState(AgentStateValue::done)); },
       PetState::agentDone, DogExpression::happy, DogFX::sparkles},
      {"failed",
       [](PetStateMachine& m) { m.applyIPC(IPCMessage::agentState(AgentStateValue::error)); },
       PetState::agentError, DogExpression::sad, DogFX::question},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PetStateMachine machine(testSpec());
    c.setUp(machine);
    machine.tick(0.016);
    const PetPose pose = machine.currentPose();
    EXPECT_EQ(pose.state, c.state);
    EXPECT_EQ(pose.expression, c.expression);
    EXPECT_EQ(pose.fx, c.fx);
  }
}

// The pose is read without a tick, so the strike has not begun to fade. The first keystroke goes
// to the left paw, which sits at the lowest lift pose_ranges.h allows, while the right one keeps
// its resting lift.
TEST(CurrentPose, TypingPawsFollowTheStrikes) {
  PetStateMachine machine(testSpec());
  machine.recordKeystroke(std::nullopt, 0);
  const PetPose pose = machine.currentPose();
  EXPECT_EQ(pose.pawLeftLift, -0.65);  // just struck
  EXPECT_EQ(pose.pawRightLift, 0.12);  // resting on the keys
  EXPECT_EQ(pose.headOffsetY, -2);
}

// The rows pair neighbours, which together give the order speech, reminder, stretch, water, pin.
// The text is there straight after the event, before any tick, and when no source is left the
// result is nullopt, not an empty string.
TEST(SpeechBubbleText, TakesTheFirstThatApplies) {
  const struct {
    const char* name;
    std::function<void(PetStateMachine&)> setUp;
    std::optional<std::string> text;
  } cases[] = {
      {"a reminder beats the stretch",
       [](PetStateMachine& m) {
         m.triggerStretchBreak();
         m.triggerReminderDue("Call Sam");
       },
       "Due: Call Sam"},
      {"speech beats the reminder",
       [](PetStateMachine& m) {
         m.triggerReminderDue("Call Sam");
         m.triggerFetch(1);
       },
       "Fetch!"},
      {"the stretch beats water",
       [](PetStateMachine& m) {
         m.triggerWaterNudge();
         m.triggerStretchBreak();
       },
       "Time to stretch!"},
      {"water beats the pin",
       [](PetStateMachine& m) {
         m.setPinnedMessage("Pinned");
         m.triggerWaterNudge();
       },
       "Sip some water!"},
      {"the pin comes last", [](PetStateMachine& m) { m.setPinnedMessage("Pinned"); }, "Pinned"},
      {"a cleared reminder leaves nothing",
       [](PetStateMachine& m) {
         m.triggerReminderDue("x");
         m.clearReminderDue();
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PetStateMachine machine(testSpec());
    c.setUp(machine);
    EXPECT_EQ(machine.speechBubbleText(), c.text);
  }
}

// The gaze is scaled by 3 across and 2.5 down before rounding, so x = 0.5 gives 1.5 and then 2.
// Rounding halves away from zero keeps left and right mirrored: -1.5 becomes -2, where rounding
// upwards would give -1.
TEST(PupilOffset, RoundsHalvesAwayFromZero) {
  const struct {
    double x;
    double y;
    PupilOffset offset;
  } cases[] = {
      {0.5, 0.2, {2, 1}},      // 1.5, 0.5
      {-0.5, -0.2, {-2, -1}},  // -1.5, -0.5
      {0.1, 0.1, {0, 0}},      // 0.3, 0.25
      {1, 1, {3, 3}},          // 3, 2.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    PetStateMachine machine(testSpec());
    machine.recordCursor(c.x, c.y, false);
    tickFor(machine, 100, 0.1);
    const InnerState s = machine.snapshot();
    // Exact equality matters because the cases sit on halves: a smoothed value that stopped just
    // short of its target would give 1.499 and round to 1 instead of 2.
    ASSERT_EQ(s.smoothPupilX, s.targetPupilX);
    ASSERT_EQ(s.smoothPupilY, s.targetPupilY);
    EXPECT_EQ(machine.pupilOffset(), c.offset);
  }
}

// The result splits the text into a visible part and a remainder, which together hold three dots,
// so the bubble keeps its width. The visible count is 1 plus the whole part of time * rate, modulo
// 3: 0.4 * 3 = 1.2 shows two dots, and 1 * 3 = 3 is back at one. Outer spaces and trailing dots
// are trimmed first, but text with nothing else in it is returned unchanged. Negative, non-finite
// and huge products show one dot.
TEST(BubbleEllipsis, CyclesOneToThreeDotsAtAConstantWidth) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::string text;
    double time;
    double rate;
    BubbleText expected;
  } cases[] = {
      {"Thinking...", 0, 3, {"Thinking.", ".."}},
      {"Thinking...", 1, 3, {"Thinking.", ".."}},
      {"Thinking...", 0.4, 3, {"Thinking..", "."}},
      {"Thinking...", 0.7, 3, {"Thinking...", ""}},
      {"  Working \u2026.  ", 0.4, 3, {"Working ..", "."}},
      {"\u2026", 0.4, 3, {"\u2026", ""}},
      {"  ", 0.4, 3, {"  ", ""}},
      {"Done", -5, 3, {"Done.", ".."}},
      {"Done", nan, 3, {"Done.", ".."}},
      {"Done", inf, 3, {"Done.", ".."}},
      {"Done", 1e300, 1, {"Done.", ".."}},
      {"Done", 1, -3, {"Done.", ".."}},
      {"Done", 1, nan, {"Done.", ".."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " at " + ::testing::PrintToString(c.time));
    EXPECT_EQ(BubbleEllipsis::animate(c.text, c.time, c.rate), c.expected);
  }
}

// Walks the full list of states, so a state added later is expected not to animate until it is
// named here.
TEST(BubbleEllipsis, AppliesToThinkingAndWorking) {
  for (const PetState state : kAllPetStates) {
    SCOPED_TRACE(rawValue(state));
    EXPECT_EQ(BubbleEllipsis::applies(state),
              state == PetState::agentThinking || state == PetState::agentWorking);
  }
}

}  // namespace
}  // namespace tailwick
