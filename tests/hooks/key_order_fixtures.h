// Settings files with their keys out of byte order, for the tests that installing keeps the
// user's order. Each is already in the file form the installers write (two-space indentation,
// `"key" : value`), so what comes back can be compared byte for byte; none holds an empty list,
// which a removal would take away.
#pragma once

#include <string_view>

namespace tailwick::hooks::testing {

// Keys out of byte order at the top, nested and among the events; the user's entries in lists
// that get ours; non-ASCII text, escapes and numbers of every kind.
inline constexpr std::string_view kClaudeUsersOrder = R"json({
  "model" : "opus",
  "$schema" : "https://json.schemastore.org/claude-code-settings.json",
  "permissions" : {
    "deny" : [
      "Read(./.env)"
    ],
    "allow" : [
      "Bash(npm run *)",
      "WebFetch(domain:example.com)"
    ],
    "defaultMode" : "acceptEdits"
  },
  "hooks" : {
    "Stop" : [
      {
        "hooks" : [
          {
            "type" : "command",
            "command" : "notify-send \"Claude\" 'fertig' \\ café 🐕",
            "timeout" : 10
          }
        ]
      }
    ],
    "SessionStart" : [
      {
        "matcher" : "startup",
        "hooks" : [
          {
            "type" : "command",
            "command" : "~/.claude/warm.sh"
          }
        ]
      }
    ],
    "PreToolUse" : [
      {
        "matcher" : "Bash",
        "hooks" : [
          {
            "type" : "command",
            "command" : "~/.claude/audit.sh",
            "timeout" : 1.5
          }
        ]
      }
    ]
  },
  "feedbackSurveyRate" : 0.05,
  "cleanupPeriodDays" : 10,
  "env" : {
    "MAX_THINKING_TOKENS" : "31999",
    "DISABLE_TELEMETRY" : "1"
  },
  "limits" : [
    -3,
    18446744073709551615,
    1e+21,
    true,
    null
  ],
  "banner" : "tab\there\u0001 / ünïcödé"
}
)json";

inline constexpr std::string_view kGeminiUsersOrder = R"json({
  "ui" : {
    "theme" : "GitHub",
    "hideBanner" : true
  },
  "hooks" : {
    "BeforeTool" : [
      {
        "matcher" : "write_file|replace",
        "hooks" : [
          {
            "name" : "lint",
            "type" : "command",
            "command" : "~/.gemini/lint.sh",
            "timeout" : 30000
          }
        ]
      }
    ],
    "AfterAgent" : [
      {
        "hooks" : [
          {
            "type" : "command",
            "command" : "say \"done\""
          }
        ]
      }
    ]
  },
  "general" : {
    "vimMode" : true
  }
}
)json";

inline constexpr std::string_view kCursorUsersOrder = R"json({
  "version" : 2,
  "hooks" : {
    "stop" : [
      {
        "command" : "./hooks/stop.sh"
      }
    ],
    "afterFileEdit" : [
      {
        "timeout" : 1.25,
        "command" : "./hooks/format.sh"
      }
    ]
  }
}
)json";

inline constexpr std::string_view kWindsurfUsersOrder = R"json({
  "hooks" : {
    "pre_run_command" : [
      {
        "show_output" : true,
        "command" : "python3 ~/guard.py"
      }
    ]
  },
  "editor" : "vim"
}
)json";

inline constexpr std::string_view kQwenUsersOrder = R"json({
  "security" : {
    "auth" : {
      "selectedType" : "qwen-oauth"
    }
  },
  "hooks" : {
    "Stop" : [
      {
        "hooks" : [
          {
            "type" : "command",
            "command" : "afplay done.aiff"
          }
        ]
      }
    ]
  },
  "general" : {
    "vimMode" : false
  }
}
)json";

inline constexpr std::string_view kDroidSettingsUsersOrder = R"json({
  "model" : "claude-opus",
  "hooks" : {
    "SessionStart" : [
      {
        "hooks" : [
          {
            "type" : "command",
            "command" : "~/.factory/load.sh"
          }
        ]
      }
    ]
  },
  "autonomyLevel" : "low"
}
)json";

// Droid's hooks.json beside its settings, with the events at the top level.
inline constexpr std::string_view kDroidHooksUsersOrder = R"json({
  "Stop" : [
    {
      "hooks" : [
        {
          "type" : "command",
          "command" : "notify-send Droid done"
        }
      ]
    }
  ],
  "PreToolUse" : [
    {
      "matcher" : "Execute",
      "hooks" : [
        {
          "type" : "command",
          "command" : "~/.factory/guard.sh",
          "timeout" : 10
        }
      ]
    }
  ]
}
)json";

inline constexpr std::string_view kAntigravityUsersOrder = R"json({
  "theme" : "dark",
  "hooks" : {
    "SessionStart" : [
      {
        "command" : "~/warm-cache.sh"
      }
    ]
  }
}
)json";

}  // namespace tailwick::hooks::testing
