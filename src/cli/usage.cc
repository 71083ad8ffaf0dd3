#include <string_view>

#include "command_result.h"
#include "tailwick/version.h"

namespace tailwick::cli {
namespace {

constexpr std::string_view kTitle =
    "tailwick-cli \u2014 Send local status updates & hook events to Tailwick.app\n"
    "\n";
constexpr std::string_view kUsageHeading = "USAGE:\n";
constexpr std::string_view kLineStart = "  tailwick-cli ";

struct UsageLine {
  std::string_view word;  // the command the line shows
  std::string_view text;  // the line after "  tailwick-cli ", without its line feed
};

// The usage text's lines in order. agent-hook is accepted but not listed: only hook entries
// written by install-hooks run it.
constexpr UsageLine kUsageLines[] = {
    {"notify",
     "notify <thinking|working|done|needs_input|error|idle> [--message \"...\"] [--ttl N] "
     "[--source \"...\"] [--session ID] [--project NAME]"},
    {"pin", "pin \"<message>\" | --clear"},
    {"wrap", "wrap -- <command> [args...]"},
    {"ai-hook", "ai-hook [EventName]"},
    {"antigravity-hook", "antigravity-hook [EventName]"},
    {"claude-hook", "claude-hook [EventName]"},
    {"cursor-hook", "cursor-hook [EventName]"},
    {"windsurf-hook", "windsurf-hook [EventName]"},
    {"gemini-cli-hook", "gemini-cli-hook [EventName]"},
    {"codex-hook", "codex-hook [PayloadJSON]"},
    {"install-hooks",
     "install-hooks "
     "<antigravity|claude|cursor|windsurf|gemini-cli|codex|qwen|droid|auggie|junie|qoder|copilot|"
     "grok|kiro|all>"},
    {"uninstall-hooks",
     "uninstall-hooks "
     "<antigravity|claude|cursor|windsurf|gemini-cli|codex|qwen|droid|auggie|junie|qoder|copilot|"
     "grok|kiro|all>"},
    {"ping", "ping"},
    {"fetch", "fetch"},
    {"focus", "focus <start|stop>"},
    {"pet", "pet"},
};

// The words that ask for help, as the first argument or right after a command word.
constexpr std::string_view kHelpWords[] = {"-h", "--help"};

void appendLine(std::string& text, const UsageLine& line) {
  text += kLineStart;
  text += line.text;
  text += '\n';
}

std::string usageText() {
  std::string text(kTitle);
  text += kUsageHeading;
  for (const UsageLine& line : kUsageLines) appendLine(text, line);
  return text;
}

}  // namespace

CommandResult usage(int exitStatus) { return {exitStatus, usageText(), {}}; }

CommandResult misuse(std::string_view what) {
  CommandResult result = usage(1);
  result.standardError = std::string(kErrorPrefix) + std::string(what) + "\n";
  result.errorFirst = true;
  return result;
}

bool isHelpWord(std::string_view word) {
  for (std::string_view help : kHelpWords) {
    if (word == help) return true;
  }
  return false;
}

CommandResult commandUsage(std::string_view word) {
  std::string text(kUsageHeading);
  for (const UsageLine& line : kUsageLines) {
    if (line.word == word) appendLine(text, line);
  }
  if (text.size() == kUsageHeading.size()) return usage(0);
  return {0, std::move(text), {}};
}

CommandResult version() { return {0, "tailwick-cli " + std::string(kVersion) + "\n", {}}; }

}  // namespace tailwick::cli
