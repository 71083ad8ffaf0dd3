// The operations `tailwick-pet trace` understands: one JSON object per line, "op" naming a
// behaviour-engine operation and its arguments under their label names.
#pragma once

#include <string_view>
#include <vector>

#include "tailwick/json/json.h"
#include "tailwick/pet/pet_state_machine.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

struct TraceSession {
  PetStateMachine& machine;
  // Cues drained by a "consumeSoundCues" line, reported on the next output line.
  std::vector<SoundCue> drainedCues;
};

struct TraceOutcome {
  bool writesPose = false;  // after "tick" and "pose"
};

// Runs one input line's object on the session. Fails, without running anything, with
// "unknown op '<name>'", "unknown argument '<key>' for <op>", or the reader's description of a
// missing or mistyped argument (for example `No value associated with key "dt".`).
Result<TraceOutcome> runTraceOperation(const Json& line, TraceSession& session);

}  // namespace tailwick::app
