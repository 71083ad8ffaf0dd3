// tailwick-pet profile [set KEY=VALUE... | reset]: shows the effective profile, or changes fields
// of it with the profile's own rules and saves it, so a pet can be dressed without a settings
// screen. A value the pet would ignore (an unknown breed, choice or colour) is refused with
// nothing written; a value the profile clamps is saved clamped, with a line saying so on the
// error stream. `reset` moves the profile file aside, so the pet starts from the defaults; a
// file that does not read is reported with that way out.
#pragma once

#include "command.h"

namespace tailwick::app {

int runProfile(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
