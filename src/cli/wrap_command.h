// `wrap`: runs a command in the foreground while the pet shows it working, then done or failed.
#pragma once

#include <string>
#include <string_view>

#include "command_result.h"

namespace tailwick::cli {

// The last path component of the command word: "/usr/bin/make" and "make" both give "make".
std::string commandName(std::string_view commandWord);

// The messages the pet receives around the command (all agent states with source "cli").
IPCMessage wrapStartedMessage(std::string_view name);
IPCMessage wrapFinishedMessage(std::string_view name, int status);
IPCMessage wrapLaunchFailedMessage(std::string_view name);

// Runs the command line after `wrap` (a first "--" is dropped) through /usr/bin/env with the
// standard streams inherited. The status is the child's exit code or signal number, 127 when it
// could not be started, and 1 (with "tailwick-cli: wrap needs a command to run" and the usage
// text) for an empty command line. Ctrl-C, SIGTERM and SIGHUP end the command, not the wrapper,
// which reports the command's end all the same.
CommandResult runWrap(const Arguments& arguments);

// runWrap's work once the command line is known, with the launcher program as a parameter.
CommandResult wrapCommandLine(const std::vector<std::string>& commandLine,
                              const std::string& launcher);

}  // namespace tailwick::cli
