// Readable failure output for the project's values in GoogleTest assertions.
#pragma once

#include <ostream>

#include "tailwick/ipc/ipc_message.h"

namespace tailwick {

// Prints the message's JSON form.
void PrintTo(const IPCMessage& message, std::ostream* out);

}  // namespace tailwick
