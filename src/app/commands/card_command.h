// tailwick-pet card: draws the pup card (or, with --sticker, the transparent dog sticker) to a
// PNG file.
#pragma once

#include "command.h"

namespace tailwick::app {

int runCard(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
