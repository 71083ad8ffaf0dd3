#include "wrap_command.h"

#include "tailwick/platform/child_process.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::cli {
namespace {

// The program that looks the command word up in the search path, as a shell would.
constexpr std::string_view kSearchPathLauncher = "/usr/bin/env";
constexpr std::string_view kSource = "cli";

// How much of the command's name each message shows, and how long the pet keeps it.
namespace wrapText {
constexpr std::size_t kRunningNameLimit = 24;
constexpr std::size_t kDoneNameLimit = 20;
constexpr std::size_t kFailedNameLimit = 18;
constexpr double kRunningTTL = 600;
constexpr double kDoneTTL = 6;
constexpr double kFailedTTL = 10;
constexpr double kLaunchFailedTTL = 8;
}  // namespace wrapText

constexpr int kLaunchFailedStatus = 127;

IPCMessage cliState(AgentStateValue state, std::string message, double ttl) {
  return IPCMessage::agentState(state, std::move(message), ttl, std::string(kSource));
}

}  // namespace

std::string commandName(std::string_view commandWord) {
  while (commandWord.size() > 1 && commandWord.back() == '/') commandWord.remove_suffix(1);
  if (commandWord == "/") return "/";
  const auto slash = commandWord.rfind('/');
  return std::string(slash == std::string_view::npos ? commandWord : commandWord.substr(slash + 1));
}

IPCMessage wrapStartedMessage(std::string_view name) {
  return cliState(AgentStateValue::working,
                  "Running " + text::firstCharacters(name, wrapText::kRunningNameLimit),
                  wrapText::kRunningTTL);
}

IPCMessage wrapFinishedMessage(std::string_view name, int status) {
  if (status == 0) {
    return cliState(AgentStateValue::done,
                    text::firstCharacters(name, wrapText::kDoneNameLimit) + " done!",
                    wrapText::kDoneTTL);
  }
  return cliState(AgentStateValue::error,
                  text::firstCharacters(name, wrapText::kFailedNameLimit) + " failed (" +
                      std::to_string(status) + ")",
                  wrapText::kFailedTTL);
}

IPCMessage wrapLaunchFailedMessage(std::string_view name) {
  return cliState(AgentStateValue::error, "Failed to run " + std::string(name),
                  wrapText::kLaunchFailedTTL);
}

CommandResult runWrap(const Arguments& arguments) {
  auto first = arguments.begin() + 1;
  if (first != arguments.end() && *first == "--") ++first;
  return wrapCommandLine({first, arguments.end()}, std::string(kSearchPathLauncher));
}

CommandResult wrapCommandLine(const std::vector<std::string>& commandLine,
                              const std::string& launcher) {
  if (commandLine.empty()) return misuse("wrap needs a command to run");
  const std::string& commandWord = commandLine.front();
  const std::string name = commandName(commandWord);

  CommandResult result;
  deliver(wrapStartedMessage(name), SendMode::quiet, result);

  // The "--" ends env's own options, so a command word that begins with a dash is still the
  // command and never an option of env.
  std::vector<std::string> launcherArguments{launcher, "--"};
  launcherArguments.insert(launcherArguments.end(), commandLine.begin(), commandLine.end());
  // Ctrl-C reaches the command and ends it; the wrapper outlives it to say so.
  const Result<int> status = platform::runInForeground(launcher, launcherArguments);
  if (!status.ok()) {
    deliver(wrapLaunchFailedMessage(name), SendMode::quiet, result);
    result.standardError += std::string(kErrorPrefix) + "failed to launch '" + commandWord +
                            "': " + status.description() + "\n";
    result.exitStatus = kLaunchFailedStatus;
    return result;
  }

  deliver(wrapFinishedMessage(name, *status), SendMode::quiet, result);
  result.exitStatus = *status;
  return result;
}

}  // namespace tailwick::cli
