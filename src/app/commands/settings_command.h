// tailwick-pet settings: the settings window, editing the profile the pet reads.
#pragma once

#include "command.h"

namespace tailwick::app {

int runSettings(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
