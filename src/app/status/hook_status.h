// What `tailwick-pet status` and the desktop pet's "Hook status" window show: for each AI tool,
// whether it was found, whether its hooks are installed (and, for Claude Code, whether they run
// this pet's tailwick-cli), and the command that fixes the row.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tailwick/hooks/tool_detection.h"

namespace tailwick::app {

struct HookStatusRow {
  std::string tool;
  std::string detected;  // "yes" or "no"
  std::string hooks;     // "installed", "not installed", "installed, runs another tailwick-cli"
  std::string fix;       // a command, or "-"
  std::string toolID;    // the name install-hooks and uninstall-hooks take: "claude-code"
};

// The text of a row with nothing to fix.
inline constexpr std::string_view kNothingToFix = "-";

// The tailwick-cli the rows are measured against, and whether an executable file is there.
struct CLIChoice {
  std::filesystem::path path;
  bool found = false;
  bool operator==(const CLIChoice&) const = default;
};

using FileCheck = std::function<bool(const std::filesystem::path&)>;

// The tailwick-cli that belongs with the tailwick-pet at `petExecutable` (an absolute path, or
// empty when unknown): the first executable among its neighbours, beside it as an installed
// package keeps them (/usr/bin/tailwick-pet, /usr/bin/tailwick-cli) or in the build tree's
// sibling folder (build/src/app/tailwick-pet, build/src/cli/tailwick-cli); failing both,
// `fallback`, the one install-hooks would choose. `isExecutable` answers for every path.
CLIChoice chooseCLI(const std::filesystem::path& petExecutable,
                    const std::filesystem::path& fallback, const FileCheck& isExecutable);

// chooseCLI on this machine, with defaultCLIPath below `roots` as the fallback.
CLIChoice cliForPet(const std::filesystem::path& petExecutable,
                    const hooks::ProbeRoots& roots = hooks::currentProbeRoots());

// cliForPet for the program this process runs.
CLIChoice thisCLI();

// "tailwick-cli: <path>", followed by " (not found)" when no executable file is there.
std::string cliLine(const CLIChoice& cli);

// One row per AI tool, in the catalogue's order. Every fix runs `cliPath` itself, whose
// install-hooks writes its own path, so that running the fix clears the row.
std::vector<HookStatusRow> hookStatusRows(const std::string& cliPath);

}  // namespace tailwick::app
