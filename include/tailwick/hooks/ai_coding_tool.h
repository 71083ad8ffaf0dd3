// The AI coding tools whose hooks run tailwick-cli.
//
// A tool's raw value is its identifier: people type it after install-hooks, and the hook entries
// of the generic tools pass it to agent-hook. It is matched exactly and case-sensitively here;
// the command line lower-cases what a person typed before asking.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tailwick::hooks {

enum class AICodingTool {
  antigravity,
  claudeCode,
  cursor,
  windsurf,
  geminiCLI,
  codexCLI,
  qwenCode,
  factoryDroid,
  auggie,
  junie,
  qoder,
  copilotCLI,
  grok,
  kiro,
};

// Every tool in declaration order; bulk installation visits them in this order.
inline constexpr AICodingTool kAllCodingTools[] = {
    AICodingTool::antigravity, AICodingTool::claudeCode,   AICodingTool::cursor,
    AICodingTool::windsurf,    AICodingTool::geminiCLI,    AICodingTool::codexCLI,
    AICodingTool::qwenCode,    AICodingTool::factoryDroid, AICodingTool::auggie,
    AICodingTool::junie,       AICodingTool::qoder,        AICodingTool::copilotCLI,
    AICodingTool::grok,        AICodingTool::kiro,
};

// The identifier, such as "claude" or "gemini-cli".
std::string_view rawValue(AICodingTool tool);
inline std::string_view id(AICodingTool tool) { return rawValue(tool); }

// The tool whose identifier is exactly `raw`; "Claude" and "claude-code" name no tool.
std::optional<AICodingTool> codingToolFromRaw(std::string_view raw);

// The name shown to people, such as "OpenAI Codex CLI".
std::string_view displayName(AICodingTool tool);

// Where the tool's hooks live, written with "~/" for the home directory. For the generic tools it
// is built from their hook file's relative path, so the two cannot drift apart.
std::string configPathHint(AICodingTool tool);

}  // namespace tailwick::hooks
