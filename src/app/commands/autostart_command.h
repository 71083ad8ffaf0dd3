// tailwick-pet autostart on|off: starts the desktop pet with the graphical session, or no longer.
#pragma once

#include "command.h"

namespace tailwick::app {

int runAutostart(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
