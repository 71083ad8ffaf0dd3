// tailwick-pet run: the pet itself. tailwick-pet demo: the pet with a short scripted session of
// an AI agent played through the real tailwick-cli.
#pragma once

#include <functional>

#include "command.h"

namespace tailwick::app {

int runRun(const Arguments& arguments, CommandStreams& streams);
int runDemo(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
