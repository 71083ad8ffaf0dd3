#include "install_commands.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/hooks/install_state.h"
#include "tailwick/hooks/tool_configuration.h"
#include "tailwick/hooks/tool_detection.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::cli {
namespace {

using hooks::AICodingTool;

struct ToolAlias {
  std::string_view word;
  AICodingTool tool;
};

// Words people type for the six tools with installers of their own; the bare "gemini" means
// Antigravity. Any other word must be a tool identifier.
constexpr ToolAlias kToolAliases[] = {
    {"antigravity", AICodingTool::antigravity}, {"gemini", AICodingTool::antigravity},
    {"claude", AICodingTool::claudeCode},       {"claude-code", AICodingTool::claudeCode},
    {"cursor", AICodingTool::cursor},           {"windsurf", AICodingTool::windsurf},
    {"gemini-cli", AICodingTool::geminiCLI},    {"geminicli", AICodingTool::geminiCLI},
    {"codex", AICodingTool::codexCLI},          {"codex-cli", AICodingTool::codexCLI},
};

constexpr std::string_view kAllTarget = "all";
constexpr std::string_view kInstallFailure = "failed to install hooks: ";
constexpr std::string_view kUninstallFailure = "failed to uninstall hooks: ";

bool isExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The entry of the search path that the shell found for a bare `name`, when it leads to the
// running file: the name the executable was installed under (often a link into a versioned
// folder that an upgrade removes), rather than the file the link points to today.
std::optional<std::filesystem::path> searchPathEntry(std::string_view name,
                                                     const std::filesystem::path& running) {
  const char* searchPath = std::getenv("PATH");
  if (name.empty() || name.find('/') != std::string_view::npos || !searchPath) return std::nullopt;
  std::string_view folders = searchPath;
  while (!folders.empty()) {
    const std::size_t end = folders.find(':');
    const std::filesystem::path folder(folders.substr(0, end));
    folders.remove_prefix(end == std::string_view::npos ? folders.size() : end + 1);
    if (!folder.is_absolute()) continue;
    const std::filesystem::path candidate = (folder / name).lexically_normal();
    if (!isExecutableFile(candidate)) continue;
    // The shell took the first match; if that is another file, something else started us.
    std::error_code error;
    if (std::filesystem::equivalent(candidate, running, error)) return candidate;
    return std::nullopt;
  }
  return std::nullopt;
}

std::string errorLine(std::string_view what, std::string_view detail) {
  return std::string(kErrorPrefix) + std::string(what) + std::string(detail) + "\n";
}

CommandResult failure(std::string line) { return {1, {}, std::move(line)}; }

CommandResult unknownTarget(const std::string& target) {
  return failure(errorLine("unknown target '", target + "'"));
}

std::string displayNames(const std::vector<AICodingTool>& tools) {
  std::string names;
  for (AICodingTool tool : tools) {
    if (!names.empty()) names += ", ";
    names += hooks::displayName(tool);
  }
  return names;
}

// The files a success line names: every file written, as "a", "a and b" or "a, b and c"; the
// tool's default file when nothing needed writing.
std::string fileList(const hooks::WrittenFiles& files, AICodingTool tool) {
  if (files.empty()) return hooks::defaultConfigURL(tool).string();
  std::string list;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) list += i + 1 == files.size() ? " and " : ", ";
    list += files[i].string();
  }
  return list;
}

// The tools that refused during "all", each with why, in catalogue order.
using Refusals = std::vector<std::pair<AICodingTool, Error>>;

// "tailwick-cli: Claude Code: <why>", one line per tool.
std::string refusalLines(const Refusals& refusals) {
  std::string lines;
  for (const auto& [tool, error] : refusals) {
    lines += errorLine(std::string(hooks::displayName(tool)) + ": ", error.description);
  }
  return lines;
}

// A tool that refused fails the command, whatever the others did: a success line alone would let
// the user believe every tool is equipped.
CommandResult bulkOutcome(std::string standardOutput, const Refusals& refusals) {
  return {refusals.empty() ? 0 : 1, std::move(standardOutput), refusalLines(refusals)};
}

CommandResult installEverywhere(const std::string& cliPath) {
  const hooks::BulkInstallOutcome outcome = hooks::installDetectedTools(cliPath);
  if (!outcome.installed.empty()) {
    return bulkOutcome("Installed Tailwick hooks for: " + displayNames(outcome.installed) + "\n",
                       outcome.failed);
  }
  // Tools were found but every one refused: saying that none was found, and installing
  // Antigravity instead, would hide why nothing works.
  if (!outcome.failed.empty()) return bulkOutcome({}, outcome.failed);
  // Announced only once it is true.
  if (Result<hooks::WrittenFiles> installed = hooks::install(AICodingTool::antigravity, cliPath);
      !installed.ok()) {
    return failure(errorLine(kInstallFailure, installed.description()));
  }
  return {
      0, "No AI tool directories detected; installed Gemini Antigravity hooks as default.\n", {}};
}

}  // namespace

std::optional<AICodingTool> parseToolName(std::string_view word) {
  const std::string lowered = text::lowercased(word);
  for (const ToolAlias& alias : kToolAliases) {
    if (alias.word == lowered) return alias.tool;
  }
  return hooks::codingToolFromRaw(lowered);
}

std::string resolveCLIPath(std::string_view invocationPath,
                           const std::filesystem::path& runningExecutable) {
  if (invocationPath.starts_with('/')) {
    const std::filesystem::path standardized =
        std::filesystem::path(invocationPath).lexically_normal();
    if (isExecutableFile(standardized)) return standardized.string();
  } else {
    // Started through the search path (or a relative path): the name alone says nowhere, but the
    // system knows which file it is running, and hook entries must name one that exists.
    std::error_code error;
    const std::filesystem::path running = std::filesystem::read_symlink(runningExecutable, error);
    if (!error && running.is_absolute() && isExecutableFile(running)) {
      return searchPathEntry(invocationPath, running).value_or(running).string();
    }
  }
  return hooks::defaultCLIPath(std::nullopt);
}

CommandResult runInstallHooks(const Arguments& arguments, std::string_view invocationPath) {
  if (arguments.size() < 2) return misuse("install-hooks needs a tool or all");
  const std::string& target = arguments[1];
  const std::string cliPath = resolveCLIPath(invocationPath);
  if (text::lowercased(target) == kAllTarget) return installEverywhere(cliPath);

  const std::optional<AICodingTool> tool = parseToolName(target);
  if (!tool) return unknownTarget(target);
  const Result<hooks::WrittenFiles> installed = hooks::install(*tool, cliPath);
  if (!installed.ok()) return failure(errorLine(kInstallFailure, installed.description()));
  return {0,
          "Installed Tailwick " + std::string(hooks::displayName(*tool)) + " hooks at " +
              fileList(*installed, *tool) + "\n",
          {}};
}

CommandResult runUninstallHooks(const Arguments& arguments) {
  if (arguments.size() < 2) return misuse("uninstall-hooks needs a tool or all");
  const std::string& target = arguments[1];
  if (text::lowercased(target) == kAllTarget) {
    // Every tool is tried; one whose file is refused keeps it as it is and is named.
    Refusals refusals;
    for (AICodingTool tool : hooks::kAllCodingTools) {
      if (Result<hooks::WrittenFiles> removed = hooks::uninstall(tool); !removed.ok()) {
        refusals.emplace_back(tool, removed.error());
      }
    }
    return bulkOutcome("Removed Tailwick hooks from all supported AI tool configs.\n", refusals);
  }

  const std::optional<AICodingTool> tool = parseToolName(target);
  if (!tool) return unknownTarget(target);
  const Result<hooks::WrittenFiles> removed = hooks::uninstall(*tool);
  if (!removed.ok()) return failure(errorLine(kUninstallFailure, removed.description()));
  return {0,
          "Removed Tailwick " + std::string(hooks::displayName(*tool)) + " hooks from " +
              fileList(*removed, *tool) + "\n",
          {}};
}

}  // namespace tailwick::cli
