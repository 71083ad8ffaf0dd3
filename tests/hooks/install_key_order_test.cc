// The user's files keep their order: installing adds only our entries, where the tool expects
// them, and removing takes only them out again, so a settings file under version control shows
// a diff of our lines alone. Every comparison is byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hooks/install_fixtures.h"
#include "hooks/key_order_fixtures.h"
#include "hooks/line_diff.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/json/json.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::diffLines;
using tailwick::testing::LineDiff;
using tailwick::testing::linesOf;
using tailwick::testing::readFile;
using tailwick::testing::TempDir;
using testing::kAntigravityUsersOrder;
using testing::kClaudeUsersOrder;
using testing::kCli;
using testing::kCursorUsersOrder;
using testing::kDroidHooksUsersOrder;
using testing::kDroidSettingsUsersOrder;
using testing::kGeminiUsersOrder;
using testing::kQwenUsersOrder;
using testing::kWindsurfUsersOrder;

constexpr std::string_view kMarker = "tailwick-cli";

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
     {{"claude/settings.json", kClaudeUsersOrder}}},
    {"gemini cli", AICodingTool::geminiCLI, {{"gemini/settings.json", kGeminiUsersOrder}}},
    {"cursor with its version first",
     AICodingTool::cursor,
     {{"cursor/hooks.json", kCursorUsersOrder}}},
    {"windsurf", AICodingTool::windsurf, {{"windsurf/hooks.json", kWindsurfUsersOrder}}},
    {"a generic tool's settings",
     AICodingTool::qwenCode,
     {{"qwen/settings.json", kQwenUsersOrder}}},
    {"droid's settings and the hook file beside them",
     AICodingTool::factoryDroid,
     {{"factory/settings.json", kDroidSettingsUsersOrder},
      {"factory/hooks.json", kDroidHooksUsersOrder}}},
    {"antigravity",
     AICodingTool::antigravity,
     {{"antigravity/hooks.json", kAntigravityUsersOrder}}},
};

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
