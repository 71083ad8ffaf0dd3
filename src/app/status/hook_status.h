// What `tailwick-pet status` and the desktop pet's "Hook status" window show: for each AI tool,
// whether it was found, whether its hooks are installed (and, for Claude Code, whether they run
// this tailwick-cli), and the command that fixes the row.
#pragma once

#include <string>
#include <vector>

namespace tailwick::app {

struct HookStatusRow {
  std::string tool;
  std::string detected;  // "yes" or "no"
  std::string hooks;     // "installed", "not installed", "installed, runs another tailwick-cli"
  std::string fix;       // a command, or "-"
};

// The text of a row with nothing to fix.
inline constexpr std::string_view kNothingToFix = "-";

// The tailwick-cli installed beside this program, else the one install-hooks would choose.
std::string thisCLIPath();

// One row per AI tool, in the catalogue's order.
std::vector<HookStatusRow> hookStatusRows(const std::string& cliPath);

}  // namespace tailwick::app
