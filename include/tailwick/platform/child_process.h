// Starts a program in the foreground and waits for it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tailwick/platform/result.h"

namespace tailwick::platform {

// Starts `executable` (a path, not searched) with `arguments` as its argument vector, element 0
// included. The child inherits the standard streams and the environment. Fails with the system's
// description of the error (for example "No such file or directory").
Result<pid_t> spawnInheriting(const std::string& executable,
                              const std::vector<std::string>& arguments);

// Waits for the child to end and gives its exit code, or the number of the signal that ended it.
int waitForTermination(pid_t child);

}  // namespace tailwick::platform
