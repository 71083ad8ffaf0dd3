#include "agent_names.h"

#include <utility>

#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/text/unicode_text.h"
#include "tailwick/text/utf8.h"

namespace tailwick::app {
namespace {

// Sources that are not a tool's own name in the catalogue.
constexpr std::pair<std::string_view, std::string_view> kSourceNames[] = {
    {"claude-code", "Claude Code"},
    {"cli", "Command line"},
    {"ai-hook", "AI agent"},
    {"", "Agent"},
};

constexpr std::pair<AgentStateValue, std::string_view> kStateWords[] = {
    {AgentStateValue::needsInput, "needs input"},
    {AgentStateValue::error, "error"},
    {AgentStateValue::working, "working"},
    {AgentStateValue::thinking, "thinking"},
    {AgentStateValue::done, "done"},
    {AgentStateValue::idle, "idle"},
};

// The catalogue's display names are made for lists and settings; a bubble has room for less.
constexpr std::pair<hooks::AICodingTool, std::string_view> kToolShortNames[] = {
    {hooks::AICodingTool::antigravity, "Antigravity"},
    {hooks::AICodingTool::claudeCode, "Claude Code"},
    {hooks::AICodingTool::cursor, "Cursor"},
    {hooks::AICodingTool::windsurf, "Windsurf"},
    {hooks::AICodingTool::geminiCLI, "Gemini CLI"},
    {hooks::AICodingTool::codexCLI, "Codex"},
    {hooks::AICodingTool::qwenCode, "Qwen Code"},
    {hooks::AICodingTool::factoryDroid, "Factory Droid"},
    {hooks::AICodingTool::auggie, "Auggie"},
    {hooks::AICodingTool::junie, "Junie"},
    {hooks::AICodingTool::qoder, "Qoder"},
    {hooks::AICodingTool::copilotCLI, "Copilot CLI"},
    {hooks::AICodingTool::grok, "Grok"},
    {hooks::AICodingTool::kiro, "Kiro"},
};

constexpr std::size_t kSourceCharacters = 24;
constexpr std::size_t kProjectCharacters = 16;
constexpr std::string_view kProjectSeparator = " \u00b7 ";

}  // namespace

std::string_view agentStateWords(AgentStateValue state) {
  for (const auto& [value, words] : kStateWords) {
    if (value == state) return words;
  }
  return "idle";
}

std::string_view toolShortName(hooks::AICodingTool tool) {
  for (const auto& [value, name] : kToolShortNames) {
    if (value == tool) return name;
  }
  return hooks::displayName(tool);
}

std::string agentDisplayName(std::string_view source) {
  for (const auto& [raw, name] : kSourceNames) {
    if (raw == source) return std::string(name);
  }
  if (const std::optional<hooks::AICodingTool> tool = hooks::codingToolFromRaw(source)) {
    return std::string(hooks::displayName(*tool));
  }
  const std::string name = text::clipped(text::withoutControlCharacters(source), kSourceCharacters);
  return name.empty() ? "Agent" : name;
}

std::string agentPlace(std::string_view project) {
  return text::clipped(text::withoutControlCharacters(project), kProjectCharacters);
}

std::string joinedPrefix(std::string_view name, std::string_view tag, std::string_view place) {
  std::string prefix(name);
  if (!tag.empty()) prefix.append(" ").append(tag);
  if (!place.empty()) prefix.append(kProjectSeparator).append(place);
  return prefix.append(": ");
}

std::string agentPrefix(std::string_view source, std::string_view tag, std::string_view project) {
  return joinedPrefix(agentDisplayName(source), tag, agentPlace(project));
}

}  // namespace tailwick::app
