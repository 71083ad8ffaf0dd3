// tailwick-pet sheet: one labelled PNG contact sheet of the vector dog in every breed, expression,
// ear style, tail style and coat option, and asleep, for looking at the dog as a whole.
#pragma once

#include "command.h"

namespace tailwick::app {

int runSheet(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
