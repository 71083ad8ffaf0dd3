#include "tailwick/hooks/hook_command_text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tailwick::hooks {
namespace {

// Inside double quotes the shell still expands the back-quote and gives `"` and `\` their
// meaning. `$` is written apart; everything else, spaces and newlines included, is taken
// literally.
bool isEscapedInDoubleQuotes(char c) { return c == '"' || c == '\\' || c == '`'; }

// A dollar the shell takes literally, closing and reopening the quotes at once so that the
// character after it is never next to it: `$"` is no variable for any client's expansion.
constexpr std::string_view kLiteralDollar = R"(\$"")";

constexpr std::string_view kClaudeSubcommand = "claude-hook";
constexpr std::string_view kAgentSubcommand = "agent-hook";
constexpr std::string_view kStatusZeroEnding = " || true";

// The tools that refuse the agent's work when a hook ends with another status than 0.
constexpr AICodingTool kToolsNeedingStatusZero[] = {AICodingTool::geminiCLI,
                                                    AICodingTool::copilotCLI};

void appendEnding(std::string& text, CommandEnding ending) {
  if (ending == CommandEnding::alwaysSucceeds) text += kStatusZeroEnding;
}

}  // namespace

bool containsOwnershipMarker(std::string_view text) {
  return text.find(kOwnershipMarker) != std::string_view::npos;
}

std::string quotedCLIPath(std::string_view cliPath) {
  std::string quoted;
  quoted.reserve(cliPath.size() + 2);
  quoted += '"';
  for (const char c : cliPath) {
    if (c == '$') {
      quoted += kLiteralDollar;
      continue;
    }
    if (isEscapedInDoubleQuotes(c)) quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

CommandEnding commandEnding(AICodingTool tool) {
  const bool needsStatusZero =
      std::ranges::find(kToolsNeedingStatusZero, tool) != std::end(kToolsNeedingStatusZero);
  return needsStatusZero ? CommandEnding::alwaysSucceeds : CommandEnding::asIs;
}

std::string hookCommandText(std::string_view cliPath, std::string_view subcommand,
                            std::string_view event, CommandEnding ending) {
  std::string text = quotedCLIPath(cliPath);
  text += ' ';
  text += subcommand;
  text += ' ';
  text += event;
  appendEnding(text, ending);
  return text;
}

std::string agentHookCommandText(std::string_view cliPath, AICodingTool tool,
                                 std::string_view event) {
  std::string text = quotedCLIPath(cliPath);
  text += ' ';
  text += kAgentSubcommand;
  text += ' ';
  text += rawValue(tool);
  text += ' ';
  text += event;
  appendEnding(text, commandEnding(tool));
  return text;
}

std::string claudeCommandPrefix(std::string_view cliPath) {
  return quotedCLIPath(cliPath) + " " + std::string(kClaudeSubcommand);
}

std::string tomlBasicString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Tab is allowed as it is; the other C0 controls and DEL are not.
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", byte);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace tailwick::hooks
