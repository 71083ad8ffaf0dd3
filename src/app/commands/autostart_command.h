// tailwick-pet autostart on|off: starts the desktop pet with the graphical session, or no longer.
// The profile's launchAtLogin is set to match (see desktop/login_start.h); a profile file that
// does not read is left as it is, with a line on the error stream saying so, and the entry is
// switched all the same.
#pragma once

#include "command.h"

namespace tailwick::app {

int runAutostart(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
