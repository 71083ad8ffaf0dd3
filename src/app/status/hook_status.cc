#include "hook_status.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "tailwick/hooks/hook_command_text.h"
#include "tailwick/hooks/install_state.h"
#include "tailwick/hooks/tool_configuration.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using hooks::AICodingTool;

// Where tailwick-cli lies from the folder tailwick-pet runs in, in order: beside it in an
// installed bin folder, then in the build tree, which builds the pet into src/app and the CLI
// into src/cli.
constexpr std::string_view kCLIBesidePet[] = {"tailwick-cli", "../cli/tailwick-cli"};

constexpr std::string_view kSelfLink = "/proc/self/exe";
constexpr std::string_view kNotFound = " (not found)";

bool isExecutableFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Characters a shell takes as they are; a path with any other is written quoted.
bool isPlainInShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
}

// The path as a shell word. Run through its path, tailwick-cli writes exactly that path into
// the hook entries; through the search path it might be another file.
std::string commandWord(const std::string& cliPath) {
  if (!cliPath.empty() && std::ranges::all_of(cliPath, isPlainInShell)) return cliPath;
  return hooks::quotedCLIPath(cliPath);
}

HookStatusRow rowFor(AICodingTool tool, const std::string& cliPath) {
  const std::string id(hooks::id(tool));
  HookStatusRow row{std::string(hooks::displayName(tool)), hooks::isDetected(tool) ? "yes" : "no",
                    "", "", id};
  const bool installed = hooks::isInstalled(tool);
  row.hooks = installed ? "installed" : "not installed";
  const std::string install = commandWord(cliPath) + " install-hooks " + id;
  if (!installed) {
    row.fix = row.detected == "yes" ? install : std::string(kNothingToFix);
  } else if (tool == AICodingTool::claudeCode &&
             !hooks::isClaudeHookSetCurrent(cliPath, hooks::defaultClaudeSettingsURL())) {
    row.hooks = "installed, runs another tailwick-cli";
    row.fix = install;
  } else {
    row.fix = std::string(kNothingToFix);
  }
  return row;
}

}  // namespace

CLIChoice chooseCLI(const fs::path& petExecutable, const fs::path& fallback,
                    const FileCheck& isExecutable) {
  // A relative or empty path would be looked up from the working folder, which says nothing.
  if (petExecutable.is_absolute()) {
    for (std::string_view place : kCLIBesidePet) {
      const fs::path candidate = (petExecutable.parent_path() / place).lexically_normal();
      if (isExecutable(candidate)) return {candidate, true};
    }
  }
  const fs::path chosen = fallback.lexically_normal();
  return {chosen, isExecutable(chosen)};
}

CLIChoice cliForPet(const fs::path& petExecutable, const hooks::ProbeRoots& roots) {
  return chooseCLI(petExecutable, hooks::defaultCLIPath(std::nullopt, roots), isExecutableFile);
}

CLIChoice thisCLI() {
  std::error_code error;
  const fs::path self = fs::read_symlink(kSelfLink, error);
  return cliForPet(error ? fs::path() : self);
}

std::string cliLine(const CLIChoice& cli) {
  std::string line = "tailwick-cli: " + cli.path.string();
  if (!cli.found) line += kNotFound;
  return line;
}

std::vector<HookStatusRow> hookStatusRows(const std::string& cliPath) {
  std::vector<HookStatusRow> rows;
  for (AICodingTool tool : hooks::kAllCodingTools) rows.push_back(rowFor(tool, cliPath));
  return rows;
}

}  // namespace tailwick::app
