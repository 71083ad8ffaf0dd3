// tailwick-pet trace: drives a behaviour engine built from the animation document with JSON
// lines on standard input and writes the pose as JSON lines, for golden traces of whole scenes.
//
// Input: one object per line, "op" naming an engine operation and its arguments under their
// label names ({"op":"recordKeystroke","at":1.2,"handSide":0}, {"op":"tick","dt":0.016}); an
// unlabeled argument goes under "value", an IPC message under "message" as its JSON object, a
// profile under "profile". {"op":"pose"} asks for an output line without ticking.
//
// Output, after every tick and on "pose": one compact object with every pose field, plus
// currentState, frameIndex, recommendedFPS, speechBubbleText (left out when absent),
// springOffset and pupilOffset as [x, y], and soundCues (drained since the last line, by name).
// Numbers are in their shortest round-trip form, so equal input gives equal bytes.
//
// A line that cannot be run is reported as "trace: line N: <why>" on standard error and skipped;
// blank lines are ignored. Exits 0, or 1 when a line failed or the documents cannot be loaded.
#pragma once

#include "command.h"

namespace tailwick::app {

int runTrace(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
