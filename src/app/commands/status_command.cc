#include "status_command.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "option_parser.h"
#include "tailwick/hooks/install_state.h"
#include "tailwick/hooks/tool_configuration.h"
#include "tailwick/hooks/tool_detection.h"
#include "tailwick/ipc/ipc_client.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using hooks::AICodingTool;

constexpr std::string_view kNothingToFix = "-";

struct Row {
  std::string tool, detected, hooks, fix;
};

// The tailwick-cli installed beside this program, else the one install-hooks would choose.
std::string thisCLIPath() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path sibling = self.parent_path() / "tailwick-cli";
    if (::access(sibling.c_str(), X_OK) == 0) return sibling.string();
  }
  return hooks::defaultCLIPath(std::nullopt);
}

Row rowFor(AICodingTool tool, const std::string& cliPath) {
  const std::string id(hooks::id(tool));
  Row row{std::string(hooks::displayName(tool)), hooks::isDetected(tool) ? "yes" : "no", "", ""};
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

void writeTable(std::ostream& out, const std::vector<Row>& rows) {
  std::size_t widths[3] = {0, 0, 0};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], text::characterCount(row.tool));
    widths[1] = std::max(widths[1], text::characterCount(row.detected));
    widths[2] = std::max(widths[2], text::characterCount(row.hooks));
  }
  const auto cell = [&out](const std::string& text, std::size_t width) {
    out << text << std::string(width - text::characterCount(text) + 2, ' ');
  };
  for (const Row& row : rows) {
    cell(row.tool, widths[0]);
    cell(row.detected, widths[1]);
    cell(row.hooks, widths[2]);
    out << row.fix << '\n';
  }
}

}  // namespace

int runStatus(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());

  const std::string cliPath = thisCLIPath();
  std::vector<Row> rows = {{"Tool", "Detected", "Hooks", "Fix"}};
  for (AICodingTool tool : hooks::kAllCodingTools) rows.push_back(rowFor(tool, cliPath));
  writeTable(streams.out, rows);

  streams.out << "\ntailwick-cli: " << cliPath << '\n';
  const std::string socket = ipc::defaultSocketPath();
  if (ipc::connectSocket(socket).ok()) {
    streams.out << "Pet: listening on " << socket << '\n';
  } else {
    streams.out << "Pet: not running (start it with: tailwick-pet run)\n";
  }
  streams.out << "Gemini CLI runs user hooks only in folders you have trusted (/permissions in "
                 "Gemini CLI).\n";
  return 0;
}

}  // namespace tailwick::app
