// tailwick-pet profile [set KEY=VALUE...]: shows the effective profile, or changes fields of it
// with the profile's own rules and saves it, so a pet can be dressed without a settings screen.
#pragma once

#include "command.h"

namespace tailwick::app {

int runProfile(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
