#include "tailwick/hooks/ai_coding_tool.h"

#include "tailwick/hooks/agent_hook_spec.h"
#include "tailwick/text/raw_values.h"

namespace tailwick::hooks {
namespace {

struct ToolRow {
  AICodingTool value;
  std::string_view raw;
  std::string_view displayName;
  // Empty for the generic tools, whose hint comes from their AgentHookSpec.
  std::string_view configPathHint;
};

constexpr ToolRow kTools[] = {
    {AICodingTool::antigravity, "antigravity", "Gemini Antigravity", "~/.gemini/config/hooks.json"},
    {AICodingTool::claudeCode, "claude", "Claude Code", "~/.claude/settings.json"},
    {AICodingTool::cursor, "cursor", "Cursor", "~/.cursor/hooks.json"},
    {AICodingTool::windsurf, "windsurf", "Windsurf", "~/.codeium/windsurf/hooks.json"},
    {AICodingTool::geminiCLI, "gemini-cli", "Gemini CLI", "~/.gemini/settings.json"},
    {AICodingTool::codexCLI, "codex", "OpenAI Codex CLI", "~/.codex/config.toml"},
    {AICodingTool::qwenCode, "qwen", "Qwen Code", {}},
    {AICodingTool::factoryDroid, "droid", "Factory Droid", {}},
    {AICodingTool::auggie, "auggie", "Augment Auggie", {}},
    {AICodingTool::junie, "junie", "JetBrains Junie", {}},
    {AICodingTool::qoder, "qoder", "Qoder", {}},
    {AICodingTool::copilotCLI, "copilot", "GitHub Copilot CLI", {}},
    {AICodingTool::grok, "grok", "Grok", {}},
    {AICodingTool::kiro, "kiro", "Kiro", {}},
};

}  // namespace

std::string_view rawValue(AICodingTool tool) { return rowFor(kTools, tool).raw; }

std::optional<AICodingTool> codingToolFromRaw(std::string_view raw) {
  return caseFromRaw(kTools, raw);
}

std::string_view displayName(AICodingTool tool) { return rowFor(kTools, tool).displayName; }

std::string configPathHint(AICodingTool tool) {
  if (const AgentHookSpec* spec = AgentHookSpec::spec(tool)) {
    return "~/" + std::string(spec->relativePath);
  }
  return std::string(rowFor(kTools, tool).configPathHint);
}

}  // namespace tailwick::hooks
