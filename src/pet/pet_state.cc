#include "tailwick/pet/pet_state.h"

#include "tailwick/json/record_reader.h"
#include "tailwick/text/raw_values.h"

namespace tailwick {
namespace {

struct PetStateRow {
  PetState value;
  std::string_view raw;
};

constexpr PetStateRow kPetStateRows[] = {
    {PetState::idle, "idle"},
    {PetState::blink, "blink"},
    {PetState::sniff, "sniff"},
    {PetState::sleep, "sleep"},
    {PetState::petHappy, "pet_happy"},
    {PetState::airSwimDrag, "air_swim_drag"},
    {PetState::typingBounce, "typing_bounce"},
    {PetState::zoomies, "zoomies"},
    {PetState::digScroll, "dig_scroll"},
    {PetState::fetchRun, "fetch_run"},
    {PetState::focusMode, "focus_mode"},
    {PetState::walkiesNudge, "walkies_nudge"},
    {PetState::stretchBreak, "stretch_break"},
    {PetState::agentThinking, "agent_thinking"},
    {PetState::agentWorking, "agent_working"},
    {PetState::agentDone, "agent_done"},
    {PetState::agentNeedsInput, "agent_needs_input"},
    {PetState::agentError, "agent_error"},
};
static_assert(std::size(kPetStateRows) == kPetStateCount);

}  // namespace

std::string_view rawValue(PetState state) { return rowFor(kPetStateRows, state).raw; }

std::optional<PetState> petStateFromRaw(std::string_view raw) {
  return caseFromRaw(kPetStateRows, raw);
}

Result<PetState> readPetState(const Json& value, const std::string& path) {
  return json::caseReader(kPetStateRows, "PetState")(value, path);
}

}  // namespace tailwick
