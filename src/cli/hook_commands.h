// The commands AI coding tools run as hooks: read the tool's payload, tell the pet, answer the
// tool.
//
// A hook must never fail or hold up the tool that runs it: every one of these ends with status 0
// and nothing on standard error, reads standard input with short bounded waits (and not at all
// from a terminal), and sends to the pet without reporting a missing pet.
#pragma once

#include "command_result.h"

namespace tailwick::cli {

// `<tool>-hook [EventName]` (and `codex-hook [PayloadJSON]`): the translator's answer and a line
// feed on standard output, even when the answer is empty.
CommandResult runAntigravityHook(const Arguments& arguments);
CommandResult runClaudeHook(const Arguments& arguments);
CommandResult runCursorHook(const Arguments& arguments);
CommandResult runWindsurfHook(const Arguments& arguments);
CommandResult runGeminiCLIHook(const Arguments& arguments);
CommandResult runCodexHook(const Arguments& arguments);
CommandResult runAIHook(const Arguments& arguments);

// `agent-hook <tool> [EventName]`, run by the hook entries of the generic tools. The tool is one
// exact identifier after lower-casing ("claude", not "claude-code"); without a known tool nothing
// is sent. Prints nothing in any case.
CommandResult runAgentHook(const Arguments& arguments);

}  // namespace tailwick::cli
