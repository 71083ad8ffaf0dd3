// The commands AI coding tools run as hooks: read the tool's payload, tell the pet, answer the
// tool.
//
// A hook must never fail or hold up the tool that runs it: every one of these ends with status 0
// and nothing on standard error, reads standard input with short bounded waits (and not at all
// from a terminal), and sends to the pet without reporting a missing pet.
#pragma once

#include <optional>
#include <string_view>

#include "command_result.h"
#include "tailwick/hooks/hook_translators.h"

namespace tailwick::cli {

using HookTranslator = hooks::HookHandlingResult (*)(std::optional<std::string_view>,
                                                     std::string_view);

// `<tool>-hook [EventName]` (and `codex-hook [PayloadJSON]`): the translator's answer and a line
// feed on standard output, even when the answer is empty.
CommandResult runTranslatorHook(const Arguments& arguments, HookTranslator translate);

// runTranslatorHook as a command of the dispatch table, one per translator.
template <HookTranslator translate>
CommandResult runHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, translate);
}

// `agent-hook <tool> [EventName]`, run by the hook entries of the generic tools. The tool is one
// exact identifier after lower-casing ("claude", not "claude-code"); without a known tool nothing
// is sent. Prints nothing in any case.
CommandResult runAgentHook(const Arguments& arguments);

}  // namespace tailwick::cli
