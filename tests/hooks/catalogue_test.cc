#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_override.h"
#include "tailwick/hooks/agent_hook_spec.h"
#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/hooks/tool_configuration.h"

namespace tailwick::hooks {
namespace {

using Events = std::vector<std::string_view>;

Events listOf(std::span<const std::string_view> events) { return {events.begin(), events.end()}; }

TEST(AICodingTool, HasFourteenToolsWithIdentifiersNamesAndHints) {
  const struct {
    AICodingTool tool;
    const char* raw;
    const char* displayName;
    const char* hint;
  } cases[] = {
      {AICodingTool::antigravity, "antigravity", "Gemini Antigravity",
       "~/.gemini/config/hooks.json"},
      {AICodingTool::claudeCode, "claude", "Claude Code", "~/.claude/settings.json"},
      {AICodingTool::cursor, "cursor", "Cursor", "~/.cursor/hooks.json"},
      {AICodingTool::windsurf, "windsurf", "Windsurf", "~/.codeium/windsurf/hooks.json"},
      {AICodingTool::geminiCLI, "gemini-cli", "Gemini CLI", "~/.gemini/settings.json"},
      {AICodingTool::codexCLI, "codex", "OpenAI Codex CLI", "~/.codex/config.toml"},
      {AICodingTool::qwenCode, "qwen", "Qwen Code", "~/.qwen/settings.json"},
      {AICodingTool::factoryDroid, "droid", "Factory Droid", "~/.factory/settings.json"},
      {AICodingTool::auggie, "auggie", "Augment Auggie", "~/.augment/settings.json"},
      {AICodingTool::junie, "junie", "JetBrains Junie", "~/.junie/config.json"},
      {AICodingTool::qoder, "qoder", "Qoder", "~/.qoder/settings.json"},
      {AICodingTool::copilotCLI, "copilot", "GitHub Copilot CLI", "~/.copilot/hooks/tailwick.json"},
      {AICodingTool::grok, "grok", "Grok", "~/.grok/hooks/tailwick.json"},
      {AICodingTool::kiro, "kiro", "Kiro", "~/.kiro/hooks/tailwick.json"},
  };
  ASSERT_EQ(std::size(kAllCodingTools), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(kAllCodingTools[i], c.tool) << "declaration order";
    EXPECT_EQ(rawValue(c.tool), c.raw);
    EXPECT_EQ(id(c.tool), c.raw);
    EXPECT_EQ(displayName(c.tool), c.displayName);
    EXPECT_EQ(configPathHint(c.tool), c.hint);
    EXPECT_EQ(codingToolFromRaw(c.raw), c.tool);
  }
}

TEST(AICodingTool, ConstructionFromRawIsExactAndCaseSensitive) {
  const struct {
    const char* raw;
    std::optional<AICodingTool> tool;
  } cases[] = {
      {"claude", AICodingTool::claudeCode},
      {"Claude", std::nullopt},
      {"claude-code", std::nullopt},
      {"gemini-cli", AICodingTool::geminiCLI},
      {"gemini", std::nullopt},
      {"droid", AICodingTool::factoryDroid},
      {"factory", std::nullopt},
      {"copilot", AICodingTool::copilotCLI},
      {" kiro", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(codingToolFromRaw(c.raw), c.tool);
  }
}

TEST(AgentHookSpec, ListsTheEightGenericToolsInOrder) {
  using Format = AgentHookSpec::Format;
  const Events standard = {"UserPromptSubmit", "PreToolUse", "PostToolUse", "Notification", "Stop"};
  const Events withoutNotification = {"UserPromptSubmit", "PreToolUse", "PostToolUse", "Stop"};
  const struct {
    AICodingTool tool;
    const char* relativePath;
    const char* detectDirectory;
    Format format;
    Events events;
  } cases[] = {
      {AICodingTool::qwenCode, ".qwen/settings.json", ".qwen", Format::nestedSettings, standard},
      {AICodingTool::factoryDroid, ".factory/settings.json", ".factory", Format::nestedSettings,
       standard},
      {AICodingTool::auggie,
       ".augment/settings.json",
       ".augment",
       Format::nestedSettings,
       {"PromptSubmit", "PreToolUse", "PostToolUse", "Notification", "Stop"}},
      {AICodingTool::junie, ".junie/config.json", ".junie", Format::nestedSettings,
       withoutNotification},
      {AICodingTool::qoder, ".qoder/settings.json", ".qoder", Format::nestedSettings, standard},
      {AICodingTool::copilotCLI,
       ".copilot/hooks/tailwick.json",
       ".copilot",
       Format::copilotFile,
       {"userPromptSubmitted", "preToolUse", "postToolUse", "notification", "agentStop"}},
      {AICodingTool::grok, ".grok/hooks/tailwick.json", ".grok", Format::grokFile, standard},
      {AICodingTool::kiro, ".kiro/hooks/tailwick.json", ".kiro", Format::kiroFile,
       withoutNotification},
  };
  const std::span<const AgentHookSpec> all = AgentHookSpec::all();
  ASSERT_EQ(all.size(), std::size(cases));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(rawValue(c.tool));
    EXPECT_EQ(all[i].tool, c.tool);
    EXPECT_EQ(all[i].relativePath, c.relativePath);
    EXPECT_EQ(all[i].detectDirectory, c.detectDirectory);
    EXPECT_EQ(all[i].format, c.format);
    EXPECT_EQ(listOf(all[i].events), c.events);
    const AgentHookSpec* found = AgentHookSpec::spec(c.tool);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &all[i]);
    EXPECT_EQ(listOf(hookEvents(c.tool)), c.events);
  }
}

TEST(AgentHookSpec, DedicatedToolsHaveNoRecord) {
  for (AICodingTool tool :
       {AICodingTool::antigravity, AICodingTool::claudeCode, AICodingTool::cursor,
        AICodingTool::windsurf, AICodingTool::geminiCLI, AICodingTool::codexCLI}) {
    SCOPED_TRACE(rawValue(tool));
    EXPECT_EQ(AgentHookSpec::spec(tool), nullptr);
  }
  EXPECT_EQ(AgentHookSpec::spec(AICodingTool::grok)->format, AgentHookSpec::Format::grokFile);
}

TEST(AgentHookSpec, RecordsCompareByEveryField) {
  const AgentHookSpec& qwen = *AgentHookSpec::spec(AICodingTool::qwenCode);
  AgentHookSpec copy = qwen;
  EXPECT_EQ(copy, qwen);
  copy.events = agent_events::kWithoutNotification;
  EXPECT_NE(copy, qwen);
  EXPECT_NE(*AgentHookSpec::spec(AICodingTool::grok), qwen);
}

TEST(HookEvents, DedicatedToolsRegisterTheirOwnLists) {
  const struct {
    AICodingTool tool;
    Events events;
  } cases[] = {
      {AICodingTool::antigravity, {"PreInvocation", "PostInvocation", "PostToolUse", "Stop"}},
      {AICodingTool::claudeCode,
       {"UserPromptSubmit", "PreToolUse", "PostToolUse", "Notification", "Stop"}},
      {AICodingTool::cursor,
       {"beforeSubmitPrompt", "afterFileEdit", "afterShellExecution", "stop"}},
      {AICodingTool::windsurf,
       {"pre_user_prompt", "post_write_code", "post_run_command", "post_cascade_response"}},
      {AICodingTool::geminiCLI, {"BeforeAgent", "AfterTool", "Notification", "AfterAgent"}},
      {AICodingTool::codexCLI, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.tool));
    EXPECT_EQ(listOf(hookEvents(c.tool)), c.events);
  }
  EXPECT_EQ(listOf(kClaudeHookEvents), cases[1].events);
}

TEST(DefaultConfigURL, IsBelowTheCurrentHomeDirectory) {
  testing::HomeOverride home("/home/someone");
  const struct {
    AICodingTool tool;
    const char* path;
  } cases[] = {
      {AICodingTool::antigravity, "/home/someone/.gemini/config/hooks.json"},
      {AICodingTool::claudeCode, "/home/someone/.claude/settings.json"},
      {AICodingTool::cursor, "/home/someone/.cursor/hooks.json"},
      {AICodingTool::windsurf, "/home/someone/.codeium/windsurf/hooks.json"},
      {AICodingTool::geminiCLI, "/home/someone/.gemini/settings.json"},
      {AICodingTool::codexCLI, "/home/someone/.codex/config.toml"},
      {AICodingTool::qwenCode, "/home/someone/.qwen/settings.json"},
      {AICodingTool::factoryDroid, "/home/someone/.factory/settings.json"},
      {AICodingTool::auggie, "/home/someone/.augment/settings.json"},
      {AICodingTool::junie, "/home/someone/.junie/config.json"},
      {AICodingTool::qoder, "/home/someone/.qoder/settings.json"},
      {AICodingTool::copilotCLI, "/home/someone/.copilot/hooks/tailwick.json"},
      {AICodingTool::grok, "/home/someone/.grok/hooks/tailwick.json"},
      {AICodingTool::kiro, "/home/someone/.kiro/hooks/tailwick.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.tool));
    EXPECT_EQ(defaultConfigURL(c.tool), c.path);
    if (const AgentHookSpec* spec = AgentHookSpec::spec(c.tool)) {
      EXPECT_EQ(spec->url(), c.path);
    }
  }
  EXPECT_EQ(defaultAntigravityHooksURL(), cases[0].path);
  EXPECT_EQ(defaultClaudeSettingsURL(), cases[1].path);
  EXPECT_EQ(defaultCursorHooksURL(), cases[2].path);
  EXPECT_EQ(defaultWindsurfHooksURL(), cases[3].path);
  EXPECT_EQ(defaultGeminiCLISettingsURL(), cases[4].path);
  EXPECT_EQ(defaultCodexConfigURL(), cases[5].path);
}

}  // namespace
}  // namespace tailwick::hooks
