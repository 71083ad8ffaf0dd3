#include "tailwick/hooks/tool_configuration.h"

#include "tailwick/hooks/agent_hook_spec.h"
#include "tailwick/platform/paths.h"

namespace tailwick::hooks {
namespace {

struct ConfigurationRow {
  AICodingTool value;
  std::string_view relativePath;
  std::span<const std::string_view> events;
};

// The six tools with installers of their own; the generic ones come from their AgentHookSpec.
constexpr ConfigurationRow kDedicatedTools[] = {
    {AICodingTool::antigravity, ".gemini/config/hooks.json", kAntigravityHookEvents},
    {AICodingTool::claudeCode, ".claude/settings.json", kClaudeHookEvents},
    {AICodingTool::cursor, ".cursor/hooks.json", kCursorHookEvents},
    {AICodingTool::windsurf, ".codeium/windsurf/hooks.json", kWindsurfHookEvents},
    {AICodingTool::geminiCLI, ".gemini/settings.json", kGeminiCLIHookEvents},
    {AICodingTool::codexCLI, ".codex/config.toml", {}},
};

const ConfigurationRow* dedicatedRow(AICodingTool tool) {
  for (const ConfigurationRow& row : kDedicatedTools) {
    if (row.value == tool) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const std::string_view> hookEvents(AICodingTool tool) {
  if (const ConfigurationRow* row = dedicatedRow(tool)) return row->events;
  if (const AgentHookSpec* spec = AgentHookSpec::spec(tool)) return spec->events;
  return {};
}

std::filesystem::path defaultConfigURL(AICodingTool tool) {
  if (const AgentHookSpec* spec = AgentHookSpec::spec(tool)) return spec->url();
  // Every tool without a spec has a dedicated row, so the fallback is never taken.
  const ConfigurationRow* row = dedicatedRow(tool);
  return platform::homeDirectory() / (row ? row->relativePath : std::string_view{});
}

std::filesystem::path defaultAntigravityHooksURL() {
  return defaultConfigURL(AICodingTool::antigravity);
}
std::filesystem::path defaultClaudeSettingsURL() {
  return defaultConfigURL(AICodingTool::claudeCode);
}
std::filesystem::path defaultCursorHooksURL() { return defaultConfigURL(AICodingTool::cursor); }
std::filesystem::path defaultWindsurfHooksURL() { return defaultConfigURL(AICodingTool::windsurf); }
std::filesystem::path defaultGeminiCLISettingsURL() {
  return defaultConfigURL(AICodingTool::geminiCLI);
}
std::filesystem::path defaultCodexConfigURL() { return defaultConfigURL(AICodingTool::codexCLI); }

}  // namespace tailwick::hooks
