// What a command leaves for main to print, and the status the process ends with.
#pragma once

#include <string>
#include <vector>

#include "tailwick/ipc/ipc_message.h"

namespace tailwick::cli {

// The process arguments without the program name; element 0 is the command word.
using Arguments = std::vector<std::string>;

struct CommandResult {
  int exitStatus = 0;
  std::string standardOutput;
  std::string standardError;
};

// Every error line of the tool starts with this.
inline constexpr std::string_view kErrorPrefix = "tailwick-cli: ";

// Commands a person types report a missing pet; hooks and the wrapper stay silent.
enum class SendMode { normal, quiet };

// Sends to the pet's socket. In normal mode a failure is written to standard error and an
// unencodable message makes the status 1; in quiet mode nothing is reported and the status is 0.
void deliver(const IPCMessage& message, SendMode mode, CommandResult& result);

// The usage text with its line feed, on standard output, with the given status.
CommandResult usage(int exitStatus);

}  // namespace tailwick::cli
