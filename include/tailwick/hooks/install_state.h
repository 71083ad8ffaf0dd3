// Whether the system's hooks are present in a tool's configuration, whether Claude Code's hooks
// still run this executable, and the bulk installer that equips every tool found on the machine.
//
// The checks only read. They never fail: a file that is missing, unreadable, unparsable or of an
// unexpected shape means not installed. `location` defaults to the tool's default file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "tailwick/hooks/agent_hook_spec.h"
#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/platform/result.h"

namespace tailwick::hooks {

bool isInstalled(AICodingTool tool,
                 const std::optional<std::filesystem::path>& location = std::nullopt);

// True when the "tailwick" block is an object whose "enabled" is true, or is not a Boolean.
bool isAntigravityInstalled(const std::filesystem::path& location);

// True when any hook list in the file, under any event name, holds an own entry. The Claude,
// Cursor, Windsurf and Gemini CLI checks are this one routine.
bool hookListsContainOwnCommand(const std::filesystem::path& location);
bool isClaudeInstalled(const std::filesystem::path& location);
bool isCursorInstalled(const std::filesystem::path& location);
bool isWindsurfInstalled(const std::filesystem::path& location);
bool isGeminiCLIInstalled(const std::filesystem::path& location);

// nestedSettings: an own entry in the settings' hook lists or in a top-level hook file beside them
// (see settings_hook_files.h); the other formats: the hook file's text contains the ownership
// marker.
bool isAgentInstalled(const AgentHookSpec& spec,
                      const std::optional<std::filesystem::path>& location = std::nullopt);

// True when every Claude event has a hook entry whose command starts with this CLI path, quoted
// and escaped as installation writes it, followed by " claude-hook". False when the hooks point
// at another executable, so a settings screen can offer to repair them.
bool isClaudeHookSetCurrent(std::string_view cliPath, const std::filesystem::path& location);

// What a bulk installation did: the tools installed, and the ones that were tried and failed
// with why, each in catalogue order.
struct BulkInstallOutcome {
  std::vector<AICodingTool> installed;
  std::vector<std::pair<AICodingTool, Error>> failed;
};

// Installs at the default file of every tool that is detected or already carries the system's
// hooks (which refreshes their command path).
BulkInstallOutcome installDetectedTools(std::string_view cliPath);

// The tools installDetectedTools installed; the failures are dropped.
std::vector<AICodingTool> installAllDetected(std::string_view cliPath);

}  // namespace tailwick::hooks
