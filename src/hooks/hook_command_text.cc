#include "tailwick/hooks/hook_command_text.h"

#include <cstdio>

namespace tailwick::hooks {
namespace {

// Inside double quotes the shell still expands `$` and the back-quote, and gives `"` and `\`
// their meaning; everything else, spaces and newlines included, is taken literally.
bool isSpecialInDoubleQuotes(char c) { return c == '"' || c == '\\' || c == '$' || c == '`'; }

constexpr std::string_view kClaudeSubcommand = "claude-hook";
constexpr std::string_view kAgentSubcommand = "agent-hook";

}  // namespace

bool containsOwnershipMarker(std::string_view text) {
  return text.find(kOwnershipMarker) != std::string_view::npos;
}

std::string quotedCLIPath(std::string_view cliPath) {
  std::string quoted;
  quoted.reserve(cliPath.size() + 2);
  quoted += '"';
  for (const char c : cliPath) {
    if (isSpecialInDoubleQuotes(c)) quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string hookCommandText(std::string_view cliPath, std::string_view subcommand,
                            std::string_view event) {
  std::string text = quotedCLIPath(cliPath);
  text += ' ';
  text += subcommand;
  text += ' ';
  text += event;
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
