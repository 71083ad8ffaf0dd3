// tailwick-cli: sends status updates to the desktop pet, answers AI-tool hooks and wraps commands.
//
// Each command returns what it has to say; only this file writes to the standard streams and
// chooses the exit status.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <string_view>

#include "command_result.h"
#include "hook_commands.h"
#include "install_commands.h"
#include "messaging_commands.h"
#include "wrap_command.h"

namespace tailwick::cli {
namespace {

using CommandHandler = CommandResult (*)(const Arguments&);

struct Command {
  std::string_view word;
  CommandHandler run;
};

CommandResult runHelp(const Arguments&) { return usage(0); }

CommandResult runVersion(const Arguments&) { return version(); }

// Argument 0 as the process was started with; install-hooks turns it into the path that hook
// entries run.
std::string_view invocationPath;

CommandResult runInstall(const Arguments& arguments) {
  return runInstallHooks(arguments, invocationPath);
}

// Tried in order; command words are compared exactly.
constexpr Command kCommands[] = {
    {"notify", runNotify},
    {"pin", runPin},
    {"wrap", runWrap},
    {"antigravity-hook", runHook<hooks::handleAntigravityHook>},
    {"claude-hook", runHook<hooks::handleClaudeHook>},
    {"cursor-hook", runHook<hooks::handleCursorHook>},
    {"windsurf-hook", runHook<hooks::handleWindsurfHook>},
    {"gemini-cli-hook", runHook<hooks::handleGeminiCLIHook>},
    {"agent-hook", runAgentHook},
    {"codex-hook", runHook<hooks::handleCodexHook>},
    {"ai-hook", runHook<hooks::handleUniversalHook>},
    {"install-hooks", runInstall},
    {"uninstall-hooks", runUninstallHooks},
    {"ping", runPing},
    {"fetch", runFetch},
    {"pet", runPet},
    {"focus", runFocus},
    {"-h", runHelp},
    {"--help", runHelp},
    {"help", runHelp},
    {"--version", runVersion},
};

CommandResult dispatch(const Arguments& arguments) {
  if (arguments.empty()) return usage(0);
  for (const Command& command : kCommands) {
    if (arguments.front() != command.word) continue;
    // Help right after the command word runs nothing: `pin --help` pins nothing and `wrap --help`
    // starts nothing (after `wrap --` the word is the command's own).
    if (arguments.size() > 1 && isHelpWord(arguments[1])) return commandUsage(command.word);
    return command.run(arguments);
  }
  return misuse("unknown command '" + arguments.front() + "'");
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace
}  // namespace tailwick::cli

int main(int argc, char** argv) {
  using namespace tailwick::cli;
  const Arguments arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (argc > 0) invocationPath = argv[0];
  const CommandResult result = dispatch(arguments);
  // A reader that went away must not turn a hook's exit 0 into death by signal. Set only now, so
  // a wrapped command never inherits the ignored signal.
  ::signal(SIGPIPE, SIG_IGN);
  if (result.errorFirst) writeAll(STDERR_FILENO, result.standardError);
  writeAll(STDOUT_FILENO, result.standardOutput);
  if (!result.errorFirst) writeAll(STDERR_FILENO, result.standardError);
  return result.exitStatus;
}
