// `install-hooks <tool|all>` and `uninstall-hooks <tool|all>`: add or remove the hook entries that
// make an AI coding tool run tailwick-cli on its events, and report the outcome in one line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "command_result.h"
#include "tailwick/hooks/ai_coding_tool.h"

namespace tailwick::cli {

// Where this executable shows itself on Linux.
inline constexpr std::string_view kRunningExecutableLink = "/proc/self/exe";

// The tool a typed target names, after lower-casing: a tool identifier, or one of the aliases
// "gemini" (Antigravity, not Gemini CLI), "claude-code", "geminicli" and "codex-cli".
std::optional<hooks::AICodingTool> parseToolName(std::string_view word);

// The path hook entries should run. An absolute `invocationPath` (argument 0), with "." and ".."
// resolved and links left alone, when it is an executable file. Otherwise, as when the tool was
// started through the search path, the executable this process runs (read through
// `runningExecutable`) when that is an executable file: by the search-path entry that leads to
// it when argument 0 is a bare name found there, else by its own path. Failing both,
// defaultCLIPath.
std::string resolveCLIPath(
    std::string_view invocationPath,
    const std::filesystem::path& runningExecutable = std::filesystem::path(kRunningExecutableLink));

// Without a target: "tailwick-cli: install-hooks needs a tool or all" on standard error and the
// usage text, status 1. "all": every detected tool (see
// installDetectedTools), "Installed Tailwick hooks for: <names>", and for each tool that refused
// "tailwick-cli: <name>: <why>" on standard error with status 1; when no tool is detected,
// Antigravity at its default file, announced as the default. One tool: "Installed Tailwick
// <name> hooks at <files>", every file written ("<a> and <b>" when Factory Droid's hooks.json
// took our entries as well). Failures: "tailwick-cli: failed to install hooks: <why>" or
// "tailwick-cli: unknown target '<target as typed>'" on standard error, status 1.
CommandResult runInstallHooks(const Arguments& arguments, std::string_view invocationPath);

// Without a target: "tailwick-cli: uninstall-hooks needs a tool or all" on standard error and
// the usage text, status 1. "all": every tool, "Removed Tailwick hooks from all
// supported AI tool configs.", and for each tool that refused "tailwick-cli: <name>: <why>" on
// standard error with status 1. One tool: "Removed Tailwick <name> hooks from <files>", every
// file rewritten or deleted (the default file when none was), or "tailwick-cli: failed to
// uninstall hooks: <why>" with status 1.
CommandResult runUninstallHooks(const Arguments& arguments);

}  // namespace tailwick::cli
