// tailwick-pet render: draws one frame to a PNG file, with the vector renderer (a pose) or, with
// --pixel, the pixel compositor (a state's frame).
#pragma once

#include "command.h"

namespace tailwick::app {

int runRender(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
