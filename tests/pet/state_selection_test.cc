#include <gtest/gtest.h>

#include <functional>

#include "tailwick/pet/inner_state.h"
#include "tailwick/pet/pet_state_machine.h"
#include "test_spec.h"

namespace tailwick {
namespace {

using pet_test::testSpec;

TEST(SelectedState, TheFirstMatchingPriorityWins) {
  const struct {
    const char* name;
    std::function<void(InnerState&)> setUp;
    PetState expected;
  } cases[] = {
      {"nothing going on", [](InnerState&) {}, PetState::idle},
      {"dragging beats fetching and petting",
       [](InnerState& s) {
         s.isDragging = true;
         s.isFetching = true;
         s.petRemaining = 1;
       },
       PetState::airSwimDrag},
      {"fetching beats petting",
       [](InnerState& s) {
         s.isFetching = true;
         s.petRemaining = 1;
       },
       PetState::fetchRun},
      {"a boop is petting too", [](InnerState& s) { s.boopHappyRemaining = 0.2; },
       PetState::petHappy},
      {"petting beats zoomies",
       [](InnerState& s) {
         s.petRemaining = 1;
         s.zoomiesCooldownRemaining = 1;
         s.typingCooldownRemaining = 0.1;
       },
       PetState::petHappy},
      {"zoomies need typing",
       [](InnerState& s) {
         s.zoomiesCooldownRemaining = 1;
         s.typingCooldownRemaining = 0.1;
         s.agentState = AgentStateValue::working;
       },
       PetState::zoomies},
      {"zoomies cooldown without typing is nothing",
       [](InnerState& s) { s.zoomiesCooldownRemaining = 1; }, PetState::idle},
      {"zoomies switched off leave the typing bounce",
       [](InnerState& s) {
         s.zoomiesCooldownRemaining = 1;
         s.typingCooldownRemaining = 0.1;
         s.enableZoomies = false;
       },
       PetState::typingBounce},
      {"typing beats the agent",
       [](InnerState& s) {
         s.typingCooldownRemaining = 0.1;
         s.agentState = AgentStateValue::thinking;
       },
       PetState::typingBounce},
      {"typing without keyboard reaction falls through to the agent",
       [](InnerState& s) {
         s.typingCooldownRemaining = 0.1;
         s.enableKeyboardReaction = false;
         s.agentState = AgentStateValue::needsInput;
       },
       PetState::agentNeedsInput},
      {"the agent beats digging",
       [](InnerState& s) {
         s.agentState = AgentStateValue::error;
         s.scrollCooldownRemaining = 0.3;
       },
       PetState::agentError},
      {"digging beats the stretch",
       [](InnerState& s) {
         s.scrollCooldownRemaining = 0.3;
         s.isStretchActive = true;
       },
       PetState::digScroll},
      {"digging switched off",
       [](InnerState& s) {
         s.scrollCooldownRemaining = 0.3;
         s.enableScrollDig = false;
         s.isStretchActive = true;
       },
       PetState::stretchBreak},
      {"the stretch beats water",
       [](InnerState& s) {
         s.isStretchActive = true;
         s.isWaterActive = true;
       },
       PetState::stretchBreak},
      {"water alone", [](InnerState& s) { s.isWaterActive = true; }, PetState::walkiesNudge},
      {"walkies beat focus",
       [](InnerState& s) {
         s.isWalkiesNudgeActive = true;
         s.isFocusActive = true;
       },
       PetState::walkiesNudge},
      {"focus beats sleep",
       [](InnerState& s) {
         s.isFocusActive = true;
         s.idleElapsedSeconds = 100;
       },
       PetState::focusMode},
      {"idle long enough sleeps", [](InnerState& s) { s.idleElapsedSeconds = 3; }, PetState::sleep},
      {"sleep switched off",
       [](InnerState& s) {
         s.idleElapsedSeconds = 100;
         s.enableSleep = false;
       },
       PetState::idle},
      {"sleep beats a sniff",
       [](InnerState& s) {
         s.currentState = PetState::sniff;
         s.idleElapsedSeconds = 3;
       },
       PetState::sleep},
      {"a sniff plays on", [](InnerState& s) { s.currentState = PetState::sniff; },
       PetState::sniff},
      {"a blink plays on", [](InnerState& s) { s.currentState = PetState::blink; },
       PetState::blink},
      {"any other finished state becomes idle",
       [](InnerState& s) { s.currentState = PetState::petHappy; }, PetState::idle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InnerState record = initialInnerState(testSpec(), true);
    c.setUp(record);
    EXPECT_EQ(selectedState(record), c.expected);
  }
}

TEST(PetStateOfAgentState, ShowsEachAgentState) {
  const struct {
    AgentStateValue agent;
    PetState pet;
  } cases[] = {
      {AgentStateValue::thinking, PetState::agentThinking},
      {AgentStateValue::working, PetState::agentWorking},
      {AgentStateValue::done, PetState::agentDone},
      {AgentStateValue::needsInput, PetState::agentNeedsInput},
      {AgentStateValue::error, PetState::agentError},
      {AgentStateValue::idle, PetState::idle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.agent));
    EXPECT_EQ(petState(c.agent), c.pet);
  }
}

TEST(SoundCueNames, AreTheCaseNames) {
  const struct {
    SoundCue cue;
    const char* name;
  } cases[] = {
      {SoundCue::happyArf, "happyArf"},
      {SoundCue::focusDone, "focusDone"},
      {SoundCue::alertPing, "alertPing"},
      {SoundCue::agentDone, "agentDone"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(caseName(c.cue), c.name);
    EXPECT_EQ(soundCueFromName(c.name), c.cue);
  }
  EXPECT_EQ(soundCueFromName("HappyArf"), std::nullopt);
}

TEST(InitialInnerState, TakesTheDocumentsTimings) {
  AnimationSpec spec = testSpec();
  const InnerState record = initialInnerState(spec, false);
  EXPECT_EQ(record.nextBlinkDelaySeconds, 20);
  EXPECT_EQ(record.sleepAfterSeconds, 3);
  EXPECT_EQ(record.zoomiesThresholdKPS, 8);
  EXPECT_FALSE(record.enableZoomies);
  EXPECT_EQ(record.spring, SpringPhysics2D(220, 14));
  EXPECT_EQ(record.currentState, PetState::idle);
}

}  // namespace
}  // namespace tailwick
