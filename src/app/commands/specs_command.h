// tailwick-pet specs: where the spec documents are read from, and what they hold.
#pragma once

#include "command.h"

namespace tailwick::app {

int runSpecs(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
