#include "tailwick/platform/child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tailwick::platform {

Result<pid_t> spawnInheriting(const std::string& executable,
                              const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = -1;
  // glibc reports a failed exec of the child as posix_spawn's own result.
  const int failure =
      ::posix_spawn(&child, executable.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failure != 0) return Error{std::strerror(failure)};
  return child;
}

int waitForTermination(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  return 1;
}

}  // namespace tailwick::platform
