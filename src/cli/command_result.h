// What a command leaves for main to print, and the status the process ends with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tailwick/ipc/ipc_message.h"

namespace tailwick::cli {

// The process arguments without the program name; element 0 is the command word.
using Arguments = std::vector<std::string>;

struct CommandResult {
  int exitStatus = 0;
  std::string standardOutput;
  std::string standardError;
  // Standard error is written before standard output, so that the line saying what was wrong
  // comes before the usage text it explains.
  bool errorFirst = false;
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

// Arguments that do not make a command: "tailwick-cli: <what>" on standard error, then the usage
// text on standard output, status 1.
CommandResult misuse(std::string_view what);

// Whether `word` asks for help: "-h" or "--help".
bool isHelpWord(std::string_view word);

// "USAGE:" and the usage text's lines for one command word, status 0; the whole usage text for a
// word it does not list (agent-hook, and the help words themselves).
CommandResult commandUsage(std::string_view word);

// "tailwick-cli <version>" and a line feed, status 0.
CommandResult version();

}  // namespace tailwick::cli
