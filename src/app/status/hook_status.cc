#include "hook_status.h"

#include <unistd.h>

#include <filesystem>

#include "tailwick/hooks/install_state.h"
#include "tailwick/hooks/tool_configuration.h"
#include "tailwick/hooks/tool_detection.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using hooks::AICodingTool;

HookStatusRow rowFor(AICodingTool tool, const std::string& cliPath) {
  const std::string id(hooks::id(tool));
  HookStatusRow row{std::string(hooks::displayName(tool)), hooks::isDetected(tool) ? "yes" : "no",
                    "", ""};
  const bool installed = hooks::isInstalled(tool);
  row.hooks = installed ? "installed" : "not installed";
  const std::string install = "tailwick-cli install-hooks " + id;
  if (!installed) {
    row.fix = row.detected == "yes" ? install : std::string(kNothingToFix);
  } else if (tool == AICodingTool::claudeCode &&
             !hooks::isClaudeHookSetCurrent(cliPath, hooks::defaultClaudeSettingsURL())) {
    row.hooks = "installed, runs another tailwick-cli";
    row.fix = install;
  } else {
    row.fix = kNothingToFix;
  }
  return row;
}

}  // namespace

std::string thisCLIPath() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path sibling = self.parent_path() / "tailwick-cli";
    if (::access(sibling.c_str(), X_OK) == 0) return sibling.string();
  }
  return hooks::defaultCLIPath(std::nullopt);
}

std::vector<HookStatusRow> hookStatusRows(const std::string& cliPath) {
  std::vector<HookStatusRow> rows;
  for (AICodingTool tool : hooks::kAllCodingTools) rows.push_back(rowFor(tool, cliPath));
  return rows;
}

}  // namespace tailwick::app
