// tailwick-pet status: for each AI tool, whether it is on this machine, whether its hooks run
// tailwick-cli (and, for Claude Code, this tailwick-cli), and whether a pet is listening; each
// row ends with the command that fixes it.
#pragma once

#include "command.h"

namespace tailwick::app {

int runStatus(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
