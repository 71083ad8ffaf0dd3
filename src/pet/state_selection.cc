// The state priority rule, the agent states' pet states and the sound cue names.
#include "machine_steps.h"
#include "tailwick/pet/inner_state.h"
#include "tailwick/pet/pet_state_machine.h"
#include "tailwick/pet/sound_cue.h"
#include "tailwick/text/raw_values.h"

namespace tailwick {
namespace {

struct AgentRow {
  AgentStateValue value;
  PetState petState;
};
constexpr AgentRow kAgentRows[] = {
    {AgentStateValue::thinking, PetState::agentThinking},
    {AgentStateValue::working, PetState::agentWorking},
    {AgentStateValue::done, PetState::agentDone},
    {AgentStateValue::needsInput, PetState::agentNeedsInput},
    {AgentStateValue::error, PetState::agentError},
    {AgentStateValue::idle, PetState::idle},
};

struct CueRow {
  SoundCue value;
  std::string_view raw;
};
constexpr CueRow kCueRows[] = {
    {SoundCue::happyArf, "happyArf"},
    {SoundCue::focusDone, "focusDone"},
    {SoundCue::alertPing, "alertPing"},
    {SoundCue::agentDone, "agentDone"},
};

// One line of the priority rule: when `applies`, the state is `pick` of the record.
struct Priority {
  bool (*applies)(const InnerState&);
  PetState (*pick)(const InnerState&);
};

template <PetState state>
PetState fixed(const InnerState&) {
  return state;
}
PetState agentsState(const InnerState& s) { return petState(s.agentState); }
PetState unchanged(const InnerState& s) { return s.currentState; }

// The first line that applies wins.
constexpr Priority kPriorities[] = {
    {[](const InnerState& s) { return s.isDragging; }, fixed<PetState::airSwimDrag>},
    {[](const InnerState& s) { return s.isFetching; }, fixed<PetState::fetchRun>},
    {[](const InnerState& s) { return s.petRemaining > 0 || s.boopHappyRemaining > 0; },
     fixed<PetState::petHappy>},
    {[](const InnerState& s) {
       return s.zoomiesCooldownRemaining > 0 && s.typingCooldownRemaining > 0 && s.enableZoomies;
     },
     fixed<PetState::zoomies>},
    {[](const InnerState& s) { return s.typingCooldownRemaining > 0 && s.enableKeyboardReaction; },
     fixed<PetState::typingBounce>},
    {[](const InnerState& s) { return s.agentState != AgentStateValue::idle; }, agentsState},
    {[](const InnerState& s) { return s.scrollCooldownRemaining > 0 && s.enableScrollDig; },
     fixed<PetState::digScroll>},
    {[](const InnerState& s) { return s.isStretchActive; }, fixed<PetState::stretchBreak>},
    {[](const InnerState& s) { return s.isWaterActive || s.isWalkiesNudgeActive; },
     fixed<PetState::walkiesNudge>},
    {[](const InnerState& s) { return s.isFocusActive; }, fixed<PetState::focusMode>},
    {[](const InnerState& s) {
       return s.enableSleep && s.idleElapsedSeconds >= s.sleepAfterSeconds;
     },
     fixed<PetState::sleep>},
    // The machine never picks blink or sniff itself; when one is current it plays on.
    {[](const InnerState& s) {
       return s.currentState == PetState::blink || s.currentState == PetState::sniff;
     },
     unchanged},
    {[](const InnerState&) { return true; }, fixed<PetState::idle>},
};

}  // namespace

PetState petState(AgentStateValue state) { return rowFor(kAgentRows, state).petState; }

std::string_view caseName(SoundCue cue) { return rowFor(kCueRows, cue).raw; }
std::optional<SoundCue> soundCueFromName(std::string_view name) {
  return caseFromRaw(kCueRows, name);
}

PetState selectedState(const InnerState& record) {
  for (const Priority& priority : kPriorities) {
    if (priority.applies(record)) return priority.pick(record);
  }
  return PetState::idle;
}

namespace machine {

void selectState(InnerState& s) {
  const PetState next = selectedState(s);
  if (next == s.currentState) return;  // the animation runs on undisturbed
  s.currentState = next;
  s.frameIndex = 0;
  s.frameElapsedMs = 0;
}

}  // namespace machine
}  // namespace tailwick
