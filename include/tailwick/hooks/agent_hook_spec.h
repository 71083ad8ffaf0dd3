// The generic tools: those whose hooks all run `tailwick-cli agent-hook <tool> <event>` and that
// one installer serves, each described by a constant record.
//
// The six tools with installers of their own (Antigravity, Claude Code, Cursor, Windsurf,
// Gemini CLI, Codex) have no record here.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "tailwick/hooks/ai_coding_tool.h"

namespace tailwick::hooks {

struct AgentHookSpec {
  // How the hook file is written: merged into the tool's own settings, or a file of our own
  // that is written whole, in the shape the tool reads.
  enum class Format { nestedSettings, copilotFile, grokFile, kiroFile };

  AICodingTool tool;
  std::string_view relativePath;     // the hook file, relative to the home directory
  std::string_view detectDirectory;  // relative to home; its existence means the tool is present
  Format format;
  std::span<const std::string_view> events;  // registered in this order

  // The home directory joined with relativePath.
  std::filesystem::path url() const;

  // The eight records, in catalogue order.
  static std::span<const AgentHookSpec> all();

  // The record of `tool`, or null for the six tools with installers of their own.
  static const AgentHookSpec* spec(AICodingTool tool);

  bool operator==(const AgentHookSpec& other) const;
};

namespace agent_events {
// Auggie calls its prompt event "PromptSubmit"; Junie and Kiro have no notification event.
inline constexpr std::string_view kStandard[] = {"UserPromptSubmit", "PreToolUse", "PostToolUse",
                                                 "Notification", "Stop"};
inline constexpr std::string_view kAuggie[] = {"PromptSubmit", "PreToolUse", "PostToolUse",
                                               "Notification", "Stop"};
inline constexpr std::string_view kWithoutNotification[] = {"UserPromptSubmit", "PreToolUse",
                                                            "PostToolUse", "Stop"};
inline constexpr std::string_view kCopilot[] = {"userPromptSubmitted", "preToolUse", "postToolUse",
                                                "notification", "agentStop"};
}  // namespace agent_events

inline constexpr AgentHookSpec kAgentHookSpecs[] = {
    {AICodingTool::qwenCode, ".qwen/settings.json", ".qwen", AgentHookSpec::Format::nestedSettings,
     agent_events::kStandard},
    {AICodingTool::factoryDroid, ".factory/settings.json", ".factory",
     AgentHookSpec::Format::nestedSettings, agent_events::kStandard},
    {AICodingTool::auggie, ".augment/settings.json", ".augment",
     AgentHookSpec::Format::nestedSettings, agent_events::kAuggie},
    {AICodingTool::junie, ".junie/config.json", ".junie", AgentHookSpec::Format::nestedSettings,
     agent_events::kWithoutNotification},
    {AICodingTool::qoder, ".qoder/settings.json", ".qoder", AgentHookSpec::Format::nestedSettings,
     agent_events::kStandard},
    {AICodingTool::copilotCLI, ".copilot/hooks/tailwick.json", ".copilot",
     AgentHookSpec::Format::copilotFile, agent_events::kCopilot},
    {AICodingTool::grok, ".grok/hooks/tailwick.json", ".grok", AgentHookSpec::Format::grokFile,
     agent_events::kStandard},
    {AICodingTool::kiro, ".kiro/hooks/tailwick.json", ".kiro", AgentHookSpec::Format::kiroFile,
     agent_events::kWithoutNotification},
};

}  // namespace tailwick::hooks
