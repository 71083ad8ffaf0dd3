// Configuration files as people really keep them, for the installation tests: other settings,
// foreign hooks (one of them a stale entry of ours pointing at an old place), empty lists, odd
// formatting. The Claude Code and Gemini CLI files are valid against the tools' schemas.
#pragma once

#include <string_view>

namespace tailwick::hooks::testing {

// The CLI path the unit tests install with.
inline constexpr std::string_view kCli = "/opt/tw/bin/tailwick-cli";

inline constexpr std::string_view kClaudeSettings = R"json({
  "$schema": "https://json.schemastore.org/claude-code-settings.json",
  "model": "opus",
  "cleanupPeriodDays": 30,
  "includeCoAuthoredBy": false,
  "feedbackSurveyRate": 0.05,
  "env": {"DISABLE_TELEMETRY": "1", "MAX_THINKING_TOKENS": "31999"},
  "permissions": {
    "allow": ["Bash(npm run *)", "Read(~/Documents/*.pdf)", "WebFetch(domain:example.com)"],
    "deny": ["Read(./.env)", "Read(./secrets/**)"],
    "defaultMode": "acceptEdits"
  },
  "hooks": {
    "PreToolUse": [
      {"matcher": "Bash",
       "hooks": [{"type": "command", "command": "~/.claude/hooks/audit-bash.sh", "timeout": 5}]}
    ],
    "Stop": [
      {"hooks": [{"type": "command",
                  "command": "\"/Applications/Tailwick.app/Contents/MacOS/tailwick-cli\" claude-hook Stop"}]}
    ],
    "Notification": [
      {"hooks": [{"type": "command", "command": "notify-send 'Claude Code' \"$(jq -r .message)\""}]}
    ],
    "SessionStart": []
  },
  "statusLine": {"type": "command", "command": "~/.claude/statusline.sh", "padding": 0},
  "enabledPlugins": {"formatter@acme-tools": true}
}
)json";

inline constexpr std::string_view kGeminiCLISettings = R"json({
  "$schema": "https://raw.githubusercontent.com/google-gemini/gemini-cli/main/schemas/settings.schema.json",
  "general": {"vimMode": true, "preferredEditor": "vscode"},
  "ui": {"theme": "GitHub", "hideBanner": true},
  "mcpServers": {
    "github": {"command": "npx", "args": ["-y", "@modelcontextprotocol/server-github"],
               "env": {"GITHUB_PERSONAL_ACCESS_TOKEN": "ghp_example"}}
  },
  "hooks": {
    "BeforeTool": [
      {"matcher": "write_file|replace",
       "hooks": [{"name": "lint", "type": "command", "command": "~/.gemini/lint.sh", "timeout": 30000}]}
    ],
    "AfterAgent": []
  }
}
)json";

inline constexpr std::string_view kCursorHooks = R"json({
  "version": 2,
  "hooks": {
    "afterFileEdit": [{"command": "./hooks/format.sh"}],
    "beforeReadFile": [{"command": "./hooks/redact-secrets.sh"}],
    "stop": []
  }
}
)json";

inline constexpr std::string_view kCodexConfig =
    "# Codex configuration\r\n"
    "model = \"o3\"\r\n"
    "approval_policy = \"on-request\"\r\n"
    "\r\n"
    "[tui]\r\n"
    "notify = true\r\n"
    "\r\n"
    "[mcp_servers.docs]\r\n"
    "command = \"npx\"\r\n"
    "args = [\"-y\", \"docs-mcp\"]\r\n";

}  // namespace tailwick::hooks::testing
