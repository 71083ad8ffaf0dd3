// The user's files keep their order: installing adds only our entries, where the tool expects
// them, and removing takes only them out again, so a settings file under version control shows
// a diff of our lines alone. The fixtures are already in the file form the installers write
// (two-space indentation, `"key" : value`), so every comparison is byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hooks/install_fixtures.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/json/json.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::TempDir;
using testing::kCli;

constexpr std::string_view kMarker = "tailwick-cli";

// Keys out of byte order at the top, nested and among the events; the user's entries in lists
// that get ours; non-ASCII text, escapes and numbers of every kind.
constexpr std::string_view kClaudeSettings = R"json({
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

constexpr std::string_view kGeminiSettings = R"json({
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

constexpr std::string_view kCursorHooks = R"json({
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

constexpr std::string_view kWindsurfHooks = R"json({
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

constexpr std::string_view kQwenSettings = R"json({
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

constexpr std::string_view kDroidSettings = R"json({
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
constexpr std::string_view kDroidHooks = R"json({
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

constexpr std::string_view kAntigravityHooks = R"json({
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

struct UserFile {
  const char* relativePath;  // below the case's folder
  std::string_view text;
};

struct OrderCase {
  const char* name;
  AICodingTool tool;
  std::vector<UserFile> files;  // the first is the file installed at
};

const OrderCase kOrderCases[] = {
    {"claude: unsorted everywhere",
     AICodingTool::claudeCode,
     {{"claude/settings.json", kClaudeSettings}}},
    {"gemini cli", AICodingTool::geminiCLI, {{"gemini/settings.json", kGeminiSettings}}},
    {"cursor with its version first", AICodingTool::cursor, {{"cursor/hooks.json", kCursorHooks}}},
    {"windsurf", AICodingTool::windsurf, {{"windsurf/hooks.json", kWindsurfHooks}}},
    {"a generic tool's settings", AICodingTool::qwenCode, {{"qwen/settings.json", kQwenSettings}}},
    {"droid's settings and the hook file beside them",
     AICodingTool::factoryDroid,
     {{"factory/settings.json", kDroidSettings}, {"factory/hooks.json", kDroidHooks}}},
    {"antigravity", AICodingTool::antigravity, {{"antigravity/hooks.json", kAntigravityHooks}}},
};

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

struct LineDiff {
  std::vector<std::string> removed;
  std::vector<std::vector<std::string>> addedRuns;  // consecutive added lines
};

// A longest-common-subsequence line diff, as version control shows it.
LineDiff diffLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const std::size_t n = before.size();
  const std::size_t m = after.size();
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = before[i] == after[j] ? common[i + 1][j + 1] + 1
                                           : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  LineDiff diff;
  std::vector<std::string> run;
  const auto endRun = [&] {
    if (!run.empty()) diff.addedRuns.push_back(std::move(run));
    run.clear();
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && before[i] == after[j]) {
      endRun();
      ++i;
      ++j;
    } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
      run.push_back(after[j++]);
    } else {
      diff.removed.push_back(before[i++]);
    }
  }
  endRun();
  return diff;
}

// Installing may only add lines of ours, and give the user's line before a new member the comma
// that JSON needs: no line of theirs is taken away, changed otherwise or moved.
void expectOnlyOurLinesAdded(std::string_view before, std::string_view after) {
  const LineDiff diff = diffLines(linesOf(before), linesOf(after));
  std::vector<std::string> commaLines;
  for (const std::string& line : diff.removed) commaLines.push_back(line + ",");
  for (const std::string& line : diff.removed) {
    const bool regainedWithComma =
        std::any_of(diff.addedRuns.begin(), diff.addedRuns.end(), [&](const auto& run) {
          return std::find(run.begin(), run.end(), line + ",") != run.end();
        });
    EXPECT_TRUE(regainedWithComma) << "a line of the user's was taken away: " << line;
  }
  for (const std::vector<std::string>& run : diff.addedRuns) {
    const bool onlyCommas = std::all_of(run.begin(), run.end(), [&](const std::string& line) {
      return std::find(commaLines.begin(), commaLines.end(), line) != commaLines.end();
    });
    const bool ours = std::any_of(run.begin(), run.end(), [](const std::string& line) {
      return line.find(kMarker) != std::string::npos;
    });
    EXPECT_TRUE(onlyCommas || ours) << "lines not of ours were added, starting: " << run.front();
  }
}

TEST(InstallKeyOrder, InstallAddsOnlyOurLinesAndUninstallGivesBackTheUsersBytes) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const UserFile& file : c.files) {
      // A fixture not in the file form could never come back byte for byte.
      const Result<OrderedJson> value = json::parseInOrder(file.text);
      ASSERT_TRUE(value.ok()) << file.relativePath << ": " << value.description();
      ASSERT_EQ(*json::formatFile(*value), file.text) << file.relativePath;
      dir.write(file.relativePath, std::string(file.text));
    }
    const auto location = dir.path() / c.files.front().relativePath;

    const Result<WrittenFiles> installed = install(c.tool, kCli, location);
    ASSERT_TRUE(installed.ok()) << installed.description();
    ASSERT_EQ(installed->size(), c.files.size());
    for (const UserFile& file : c.files) {
      SCOPED_TRACE(file.relativePath);
      const std::string written = readFile(dir.path() / file.relativePath);
      EXPECT_NE(written.find(kMarker), std::string::npos);
      expectOnlyOurLinesAdded(file.text, written);
    }

    const Result<WrittenFiles> removed = uninstall(c.tool, location);
    ASSERT_TRUE(removed.ok()) << removed.description();
    for (const UserFile& file : c.files) {
      EXPECT_EQ(readFile(dir.path() / file.relativePath), file.text) << file.relativePath;
    }
  }
}

// Where new members go, in full: our entry after the user's in a list, the events the file lacks
// after the ones it has, a missing "hooks" after the user's members and Cursor's new "version"
// after it. Our own entries keep their keys sorted.
TEST(InstallKeyOrder, NewMembersGoAfterTheUsers) {
  const struct {
    const char* name;
    AICodingTool tool;
    std::string_view before;
    std::string_view after;
  } cases[] = {
      {"windsurf: a list of the user's and a new event", AICodingTool::windsurf,
       R"({"zeta":1,"hooks":{"pre_run_command":[{"show_output":true,"command":"guard"}],)"
       R"("post_write_code":[{"command":"fmt"}]},"alpha":"x"})",
       R"({
  "zeta" : 1,
  "hooks" : {
    "pre_run_command" : [
      {
        "show_output" : true,
        "command" : "guard"
      }
    ],
    "post_write_code" : [
      {
        "command" : "fmt"
      },
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" windsurf-hook post_write_code",
        "type" : "command"
      }
    ],
    "post_cascade_response" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" windsurf-hook post_cascade_response",
        "type" : "command"
      }
    ],
    "post_run_command" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" windsurf-hook post_run_command",
        "type" : "command"
      }
    ],
    "pre_user_prompt" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" windsurf-hook pre_user_prompt",
        "type" : "command"
      }
    ]
  },
  "alpha" : "x"
}
)"},
      {"cursor: no hooks and no version", AICodingTool::cursor, R"({"zeta":true,"alpha":[2,1]})",
       R"({
  "zeta" : true,
  "alpha" : [
    2,
    1
  ],
  "hooks" : {
    "afterFileEdit" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" cursor-hook afterFileEdit",
        "type" : "command"
      }
    ],
    "afterShellExecution" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" cursor-hook afterShellExecution",
        "type" : "command"
      }
    ],
    "beforeSubmitPrompt" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" cursor-hook beforeSubmitPrompt",
        "type" : "command"
      }
    ],
    "stop" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" cursor-hook stop",
        "type" : "command"
      }
    ]
  },
  "version" : 1
}
)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto location = dir.write("tool/hooks.json", std::string(c.before));
    ASSERT_TRUE(install(c.tool, kCli, location).ok());
    EXPECT_EQ(readFile(location), c.after);
  }
}

// The keys of an object, in the order the file has them.
std::vector<std::string> keysOf(const OrderedJson& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Our lists and block stay where they are, even where the user moved them, so installing again
// over an installed file changes nothing.
TEST(InstallKeyOrder, InstallingAgainLeavesOurMembersInTheirPlaces) {
  TempDir dir;
  const auto claude = dir.write(
      "claude/settings.json",
      R"({"hooks":{"Stop":[{"hooks":[{"type":"command","command":"\"/old/tailwick-cli\" )"
      R"(claude-hook Stop"}]}],"SessionStart":[{"hooks":[{"command":"warm"}]}]},"model":"x"})");
  ASSERT_TRUE(install(AICodingTool::claudeCode, kCli, claude).ok());
  const std::string installed = readFile(claude);
  const Result<OrderedJson> root = json::parseInOrder(installed);
  ASSERT_TRUE(root.ok());
  EXPECT_EQ(keysOf(*root), (std::vector<std::string>{"hooks", "model"}));
  // The stale list of ours stays first; the events the file lacked follow in byte order.
  EXPECT_EQ(keysOf((*root)["hooks"]),
            (std::vector<std::string>{"Stop", "SessionStart", "Notification", "PostToolUse",
                                      "PreToolUse", "UserPromptSubmit"}));
  ASSERT_TRUE(install(AICodingTool::claudeCode, kCli, claude).ok());
  EXPECT_EQ(readFile(claude), installed);

  const auto antigravity = dir.write("antigravity/hooks.json",
                                     R"({"theme":"dark","tailwick":{"enabled":false},"zoom":1.5})");
  ASSERT_TRUE(install(AICodingTool::antigravity, kCli, antigravity).ok());
  const Result<OrderedJson> withBlock = json::parseInOrder(readFile(antigravity));
  ASSERT_TRUE(withBlock.ok());
  EXPECT_EQ(keysOf(*withBlock), (std::vector<std::string>{"theme", "tailwick", "zoom"}));
  EXPECT_EQ((*withBlock)["tailwick"]["enabled"], true);
}

}  // namespace
}  // namespace tailwick::hooks
