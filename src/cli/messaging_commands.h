// The commands a person types to talk to the pet: notify, pin, fetch, pet, focus and ping.
#pragma once

#include "command_result.h"
#include "tailwick/platform/result.h"

namespace tailwick::cli {

// The agent-state message that `notify` sends. Fails, saying what was wrong, when the state word
// is missing or not one of the six raw values ("notify needs a state: thinking, working, done,
// needs_input, error or idle", with ", not '<word>'" for a wrong word), or when --session or
// --project ends the arguments without a value ("--session needs an ID", "--project needs a
// NAME"); the caller then shows the usage text. The session and project are bounded as every
// message bounds them.
Result<IPCMessage> parseNotifyArguments(const Arguments& arguments);

// The pin message. Fails with "pin needs a message or --clear" when nothing follows `pin`.
Result<IPCMessage> parsePinArguments(const Arguments& arguments);

// The focus action for exactly "start" or "stop". Fails with "focus needs start or stop" (and
// ", not '<word>'" for another word).
Result<IPCMessage> parseFocusArguments(const Arguments& arguments);

CommandResult runNotify(const Arguments& arguments);
CommandResult runPin(const Arguments& arguments);
CommandResult runFetch(const Arguments& arguments);
CommandResult runPet(const Arguments& arguments);
CommandResult runFocus(const Arguments& arguments);
CommandResult runPing(const Arguments& arguments);

}  // namespace tailwick::cli
