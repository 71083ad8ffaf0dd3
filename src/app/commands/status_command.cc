#include "status_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string_view>

#include "desktop/login_start.h"
#include "option_parser.h"
#include "runtime/agent_names.h"
#include "runtime/profile_file.h"
#include "status/hook_status.h"
#include "status/pet_presence.h"
#include "tailwick/hooks/tool_detection.h"
#include "tailwick/ipc/ipc_client.h"
#include "tailwick/text/unicode_text.h"
#include "terminal/terminal_colors.h"

namespace tailwick::app {
namespace {

// "45s", "2m 05s", "1h 03m".
std::string lengthOfTime(std::chrono::seconds length) {
  const long long seconds = std::max<long long>(length.count(), 0);
  char text[32];
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%llds", seconds);
  } else if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%lldm %02llds", seconds / 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lldh %02lldm", seconds / 3600, seconds % 3600 / 60);
  }
  return text;
}

// Rows of cells, each column as wide as its widest cell and two spaces from the next; the last
// column is written as it is.
void writeColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                  std::string_view indent = "") {
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], text::characterCount(row[i]));
    }
  }
  for (const std::vector<std::string>& row : rows) {
    out << indent;
    for (std::size_t i = 0; i < row.size(); ++i) {
      out << row[i];
      if (i + 1 < row.size()) {
        out << std::string(widths[i] - text::characterCount(row[i]) + 2, ' ');
      }
    }
    out << '\n';
  }
}

// "shown", "not shown (<reason>)", "off (turn it on with: ...)".
std::string panelIconWords(const PanelIconPresence& panelIcon) {
  switch (panelIcon.state) {
    case PanelIconPresence::State::shown:
      return "shown";
    case PanelIconPresence::State::notShown:
      return panelIcon.reason.empty() ? "not shown" : "not shown (" + panelIcon.reason + ")";
    case PanelIconPresence::State::off:
      return "off (turn it on with: tailwick-pet profile set showMenuBarTimer=true)";
  }
  return "";
}

void writeTable(std::ostream& out, const std::vector<HookStatusRow>& rows) {
  std::vector<std::vector<std::string>> cells;
  for (const HookStatusRow& row : rows)
    cells.push_back({row.tool, row.detected, row.hooks, row.fix});
  writeColumns(out, cells);
}

}  // namespace

void writeAgents(std::ostream& out, const std::vector<AgentPresence>& agents, DateTime now) {
  if (agents.empty()) return;
  std::vector<std::vector<std::string>> rows;
  for (const AgentPresence& agent : agents) {
    // The note is the pet's, but a file may say anything: no control characters reach the
    // terminal.
    const std::optional<std::string> tag = boundedProject(agent.tag);
    rows.push_back({agentDisplayName(agent.source) + (tag ? " " + *tag : ""),
                    boundedProject(agent.project).value_or("-"),
                    std::string(agentStateWords(agent.state)),
                    "for " + lengthOfTime(now - agent.since)});
  }
  out << "Agents:\n";
  writeColumns(out, rows, "  ");
}

void writeStatusReport(std::ostream& out, const CLIChoice& cli) {
  std::vector<HookStatusRow> rows = {{"Tool", "Detected", "Hooks", "Fix", ""}};
  for (HookStatusRow& row : hookStatusRows(cli.path.string())) rows.push_back(std::move(row));
  writeTable(out, rows);

  out << '\n' << cliLine(cli) << '\n';
  const std::string socket = ipc::defaultSocketPath();
  if (ipc::connectSocket(socket).ok()) {
    out << "Pet: listening on " << socket << '\n';
    if (std::optional<PetPresence> presence = readPetPresence(petPresencePath())) {
      out << "Front end: " << presence->frontEnd << '\n';
      out << "Typing reaction: " << (presence->typingSeen ? "on" : "off");
      if (!presence->typingNote.empty()) out << " (" << presence->typingNote << ')';
      out << '\n';
      if (presence->panelIcon) {
        out << "Panel icon: " << panelIconWords(*presence->panelIcon) << '\n';
      }
      writeAgents(out, presence->agents,
                  std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    }
  } else {
    out << "Pet: not running (start it with: tailwick-pet run)\n";
  }
  // What the terminal pet would use where this report is read.
  out << "Terminal colours: " << colorDepthDescription(std::getenv("COLORTERM")) << '\n';
  out << "Autostart: " << loginStartStatus(ProfileFile::defaultPath()) << '\n';
  if (hooks::isDetected(hooks::AICodingTool::geminiCLI)) {
    out << "Gemini CLI runs user hooks only in folders you have trusted (/permissions in "
           "Gemini CLI).\n";
  }
}

int runStatus(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());
  writeStatusReport(streams.out, thisCLI());
  return 0;
}

}  // namespace tailwick::app
