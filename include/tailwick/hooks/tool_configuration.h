// What the installers need to know of each tool beyond its name: the configuration file that
// receives the hook entries when the caller names none, and the hook events to register there.
//
// The locations are computed from the home directory at each call (see platform::homeDirectory),
// so a changed $HOME is honoured; nothing is cached and nothing here touches the file system.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "tailwick/hooks/ai_coding_tool.h"

namespace tailwick::hooks {

// The events each tool with an installer of its own registers, in order. Codex has none: one
// notify command receives all of its events.
inline constexpr std::string_view kAntigravityHookEvents[] = {"PreInvocation", "PostInvocation",
                                                              "PostToolUse", "Stop"};
inline constexpr std::string_view kClaudeHookEvents[] = {"UserPromptSubmit", "PreToolUse",
                                                         "PostToolUse", "Notification", "Stop"};
inline constexpr std::string_view kCursorHookEvents[] = {"beforeSubmitPrompt", "afterFileEdit",
                                                         "afterShellExecution", "stop"};
inline constexpr std::string_view kWindsurfHookEvents[] = {
    "pre_user_prompt", "post_write_code", "post_run_command", "post_cascade_response"};
// Gemini CLI fires "Notification" when it asks the user's permission for a tool.
inline constexpr std::string_view kGeminiCLIHookEvents[] = {"BeforeAgent", "AfterTool",
                                                            "Notification", "AfterAgent"};

// The events registered for any tool: the lists above, a generic tool's AgentHookSpec events,
// and nothing for Codex.
std::span<const std::string_view> hookEvents(AICodingTool tool);

// Default configuration files, each below the home directory.
std::filesystem::path defaultAntigravityHooksURL();   // .gemini/config/hooks.json
std::filesystem::path defaultClaudeSettingsURL();     // .claude/settings.json
std::filesystem::path defaultCursorHooksURL();        // .cursor/hooks.json
std::filesystem::path defaultWindsurfHooksURL();      // .codeium/windsurf/hooks.json
std::filesystem::path defaultGeminiCLISettingsURL();  // .gemini/settings.json
std::filesystem::path defaultCodexConfigURL();        // .codex/config.toml

// The default file of any tool: one of the six above, or a generic tool's AgentHookSpec::url().
std::filesystem::path defaultConfigURL(AICodingTool tool);

}  // namespace tailwick::hooks
