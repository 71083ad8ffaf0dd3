// Hook installation in the JSON configurations, one table per tool: what is written over real-
// looking files, that a second install changes nothing, and what an uninstall leaves.
#include <gtest/gtest.h>

#include "hooks/install_fixtures.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/hooks/json_config_file.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::TempDir;
using testing::kClaudeSettings;
using testing::kCli;
using testing::kCursorHooks;
using testing::kGeminiCLISettings;

Json parsed(std::string_view text) {
  Result<Json> value = json::parse(text);
  EXPECT_TRUE(value.ok()) << value.description() << "\n" << text;
  return value.ok() ? std::move(value).value() : Json();
}

struct ListCase {
  const char* name;
  std::optional<std::string_view> before;  // nothing: no file
  std::string_view hooksInstalled;         // the "hooks" object after installing
  std::string_view hooksRemoved;           // and after uninstalling again
};

// Installs over `before`, twice, then uninstalls. Every member but "hooks" (and Cursor's
// "version") must come through unchanged.
void checkCycle(AICodingTool tool, const ListCase& c, bool addsVersion = false) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  const auto path = dir.path() / "config/tool/settings.json";
  if (c.before) dir.write("config/tool/settings.json", std::string(*c.before));
  Json expected = c.before && !c.before->empty() ? parsed(*c.before) : Json::object();
  if (addsVersion && !expected.contains("version")) expected["version"] = 1;

  const auto installed = install(tool, kCli, path);
  ASSERT_TRUE(installed.ok()) << installed.description();
  const std::string written = readFile(path);
  expected["hooks"] = parsed(c.hooksInstalled);
  EXPECT_EQ(parsed(written), expected);
  EXPECT_EQ(written, *json::formatFile(*json::parseInOrder(written)));

  ASSERT_TRUE(install(tool, kCli, path).ok());
  EXPECT_EQ(readFile(path), written) << "a second install changed the file";

  ASSERT_TRUE(uninstall(tool, path).ok());
  expected["hooks"] = parsed(c.hooksRemoved);
  EXPECT_EQ(parsed(readFile(path)), expected);
}

// Own entries as the installers write them.
#define OWN_GROUP(sub, event) \
  R"({"hooks":[{"type":"command","command":"\"/opt/tw/bin/tailwick-cli\" )" sub " " event R"("}]})"
#define OWN_MATCHED(sub, event)                                                              \
  R"({"matcher":"","hooks":[{"type":"command","command":"\"/opt/tw/bin/tailwick-cli\" )" sub \
  " " event R"("}]})"
#define OWN_FLAT(sub, event) \
  R"({"type":"command","command":"\"/opt/tw/bin/tailwick-cli\" )" sub " " event R"("})"

const std::string_view kClaudeOnly = "{"
    R"("UserPromptSubmit":[)" OWN_GROUP("claude-hook", "UserPromptSubmit") "],"
    R"("PreToolUse":[)" OWN_MATCHED("claude-hook", "PreToolUse") "],"
    R"("PostToolUse":[)" OWN_MATCHED("claude-hook", "PostToolUse") "],"
    R"("Notification":[)" OWN_GROUP("claude-hook", "Notification") "],"
    R"("Stop":[)" OWN_GROUP("claude-hook", "Stop") "]}";

TEST(ClaudeHooks, MergeIntoTheUsersSettings) {
  const ListCase cases[] = {
      {"real settings: the stale entry is re-pointed, foreign hooks stay first, empty lists go",
       kClaudeSettings,
       "{"
       R"("PreToolUse":[{"matcher":"Bash","hooks":[{"type":"command",)"
       R"("command":"~/.claude/hooks/audit-bash.sh","timeout":5}]},)" OWN_MATCHED(
           "claude-hook",
           "PreToolUse") "],"
                         R"("Notification":[{"hooks":[{"type":"command",)"
                         R"("command":"notify-send 'Claude Code' \"$(jq -r .message)\""}]},)" OWN_GROUP(
                             "claude-hook",
                             "Notification") "],"
                                             R"("UserPromptSubmit":[)" OWN_GROUP(
                                                 "claude-hook",
                                                 "UserPromptSubmit") "],"
                                                                     R"("PostToolUse":[)" OWN_MATCHED(
                                                                         "claude-hook",
                                                                         "PostToolUse") "],"
                                                                                        R"("Stop":[)" OWN_GROUP(
                                                                                            "claude"
                                                                                            "-hook",
                                                                                            "Stop") "]}",
       R"({"PreToolUse":[{"matcher":"Bash","hooks":[{"type":"command",)"
       R"("command":"~/.claude/hooks/audit-bash.sh","timeout":5}]}],)"
       R"("Notification":[{"hooks":[{"type":"command",)"
       R"("command":"notify-send 'Claude Code' \"$(jq -r .message)\""}]}]})"},
      {"unusual values: scalars under events, mixed lists, hand-made groups",
       R"({"n":null,"f":1.5,"big":18446744073709551615,"neg":-9223372036854775808,)"
       R"("tiny":5e-324,"s":"café 🐕 \u0000 \/","nested":[[[]],{},[1,"two",false]],)"
       R"("hooks":{"Stop":"say done","PostToolUse":["echo",7,{"command":"foreign"}],)"
       R"("Wrapper":[{"hooks":[{"command":"~/bin/tailwick-cli-wrapper"}]}],"Weird":3,)"
       R"("Empty":[],"Mine":[{"hooks":[{"command":"say hi"},)"
       R"({"command":"\"/old/tailwick-cli\" claude-hook Stop"}],"matcher":"x"}]}})",
       "{"
       R"("Weird":3,"Mine":[{"hooks":[{"command":"say hi"}],"matcher":"x"}],)"
       R"("PostToolUse":["echo",7,{"command":"foreign"},)" OWN_MATCHED(
           "claude-hook",
           "PostToolUse") "],"
                          R"("UserPromptSubmit":[)" OWN_GROUP(
                              "claude-hook",
                              "UserPromptSubmit") "],"
                                                  R"("PreToolUse":[)" OWN_MATCHED(
                                                      "claude-hook",
                                                      "PreToolUse") "],"
                                                                    R"("Notification":[)" OWN_GROUP(
                                                                        "claude-hook",
                                                                        "Notification") "],"
                                                                                        R"("Stop":[)" OWN_GROUP(
                                                                                            "claude"
                                                                                            "-hook",
                                                                                            "Stop") "]}",
       R"({"Weird":3,"Mine":[{"hooks":[{"command":"say hi"}],"matcher":"x"}],)"
       R"("PostToolUse":["echo",7,{"command":"foreign"}]})"},
      {"no file", std::nullopt, kClaudeOnly, "{}"},
      {"a zero-byte file", "", kClaudeOnly, "{}"},
      {"hooks that are not an object are replaced", R"({"model":"x","hooks":[1]})", kClaudeOnly,
       "{}"},
  };
  for (const auto& c : cases) checkCycle(AICodingTool::claudeCode, c);
}

TEST(CursorHooks, AreFlatEntriesAndTheFileGainsAVersionOnlyWhenItHasNone) {
  const std::string_view own = "{"
      R"("beforeSubmitPrompt":[)" OWN_FLAT("cursor-hook", "beforeSubmitPrompt") "],"
      R"("afterFileEdit":[)" OWN_FLAT("cursor-hook", "afterFileEdit") "],"
      R"("afterShellExecution":[)" OWN_FLAT("cursor-hook", "afterShellExecution") "],"
      R"("stop":[)" OWN_FLAT("cursor-hook", "stop") "]}";
  const ListCase cases[] = {
      {"version 2 stays", kCursorHooks,
       "{"
       R"("afterFileEdit":[{"command":"./hooks/format.sh"},)" OWN_FLAT(
           "cursor-hook",
           "afterFileEdit") "],"
                            R"("beforeReadFile":[{"command":"./hooks/redact-secrets.sh"}],)"
                            R"("beforeSubmitPrompt":[)" OWN_FLAT(
                                "cursor-hook",
                                "beforeSubmitPrompt") "],"
                                                      R"("afterShellExecution":[)" OWN_FLAT(
                                                          "cursor-hook",
                                                          "afterShellExecution") "],"
                                                                                 R"("stop":[)" OWN_FLAT(
                                                                                     "cursor-hook",
                                                                                     "stop") "]}",
       R"({"afterFileEdit":[{"command":"./hooks/format.sh"}],)"
       R"("beforeReadFile":[{"command":"./hooks/redact-secrets.sh"}]})"},
      {"no version: 1 is added and stays after uninstalling", R"({"hooks":{}})", own, "{}"},
      {"a version of another type stays", R"({"version":"2.0-beta"})", own, "{}"},
  };
  for (const auto& c : cases) checkCycle(AICodingTool::cursor, c, /*addsVersion=*/true);
}

TEST(WindsurfHooks, AreFlatEntriesWithoutAVersion) {
  const ListCase cases[] = {
      {"foreign command kept, stale own entry replaced",
       R"({"hooks":{"pre_run_command":[{"command":"python3 ~/guard.py","show_output":true}],)"
       R"("post_write_code":[{"command":"\"/old/tailwick-cli\" windsurf-hook post_write_code"}]}})",
       "{"
       R"("pre_run_command":[{"command":"python3 ~/guard.py","show_output":true}],)"
       R"("pre_user_prompt":[)" OWN_FLAT(
           "windsurf-hook",
           "pre_user_prompt") "],"
                              R"("post_write_code":[)" OWN_FLAT(
                                  "windsurf-hook",
                                  "post_write_code") "],"
                                                     R"("post_run_command":[)" OWN_FLAT(
                                                         "windsurf-hook",
                                                         "post_run_command") "],"
                                                                             R"("post_cascade_response":[)" OWN_FLAT(
                                                                                 "windsurf-hook",
                                                                                 "post_cascade_"
                                                                                 "response") "]}",
       R"({"pre_run_command":[{"command":"python3 ~/guard.py","show_output":true}]})"},
  };
  for (const auto& c : cases) checkCycle(AICodingTool::windsurf, c);
}

// Gemini CLI blocks the agent on a hook status other than 0 or 1, so its commands end in
// `|| true`; "Notification" is registered so that permission requests reach the pet.
TEST(GeminiCLIHooks, AreGroupsAndOnlyAfterToolHasAMatcher) {
  const ListCase cases[] = {
      {"real settings", kGeminiCLISettings,
       "{"
       R"("BeforeTool":[{"matcher":"write_file|replace","hooks":[{"name":"lint",)"
       R"("type":"command","command":"~/.gemini/lint.sh","timeout":30000}]}],)"
       // clang-format off
       R"("BeforeAgent":[)" OWN_GROUP("gemini-cli-hook", "BeforeAgent || true") "],"
       R"("AfterTool":[)" OWN_MATCHED("gemini-cli-hook", "AfterTool || true") "],"
       R"("Notification":[)" OWN_GROUP("gemini-cli-hook", "Notification || true") "],"
       R"("AfterAgent":[)" OWN_GROUP("gemini-cli-hook", "AfterAgent || true") "]}",
       // clang-format on
       R"({"BeforeTool":[{"matcher":"write_file|replace","hooks":[{"name":"lint",)"
       R"("type":"command","command":"~/.gemini/lint.sh","timeout":30000}]}]})"},
  };
  for (const auto& c : cases) checkCycle(AICodingTool::geminiCLI, c);
}

TEST(GenericSettingsHooks, RunAgentHookWithTheToolIdForTheToolsEvents) {
  const std::string_view before =
      R"({"general":{"vimMode":true},"hooks":{"Stop":[{"hooks":[{"type":"command",)"
      R"("command":"afplay done.aiff"}]}]}})";
  const std::string_view removed =
      R"({"Stop":[{"hooks":[{"type":"command","command":"afplay done.aiff"}]}]})";
  const struct {
    AICodingTool tool;
    ListCase c;
  } cases[] = {
      {AICodingTool::qwenCode,
       {"qwen", before,
        "{"
        R"("UserPromptSubmit":[)" OWN_GROUP(
            "agent-hook",
            "qwen UserPromptSubmit") "],"
                                     R"("PreToolUse":[)" OWN_GROUP(
                                         "agent-hook",
                                         "qwen PreToolUse") "],"
                                                            R"("PostToolUse":[)" OWN_GROUP(
                                                                "agent-hook",
                                                                "qwen PostToolUse") "],"
                                                                                    R"("Notification":[)" OWN_GROUP(
                                                                                        "agent-"
                                                                                        "hook",
                                                                                        "qwen "
                                                                                        "Notificati"
                                                                                        "on") "],"
                                                                                              R"("Stop":[{"hooks":[{"type":"command","command":"afplay done.aiff"}]},)" OWN_GROUP(
                                                                                                  "agent-hook",
                                                                                                  "qwen Stop") "]}",
        removed}},
      {AICodingTool::auggie,
       {"auggie registers PromptSubmit", before,
        "{"
        R"("PromptSubmit":[)" OWN_GROUP(
            "agent-hook",
            "auggie PromptSubmit") "],"
                                   R"("PreToolUse":[)" OWN_GROUP(
                                       "agent-hook",
                                       "auggie PreToolUse") "],"
                                                            R"("PostToolUse":[)" OWN_GROUP(
                                                                "agent-hook",
                                                                "auggie PostToolUse") "],"
                                                                                      R"("Notification":[)" OWN_GROUP(
                                                                                          "agent-"
                                                                                          "hook",
                                                                                          "auggie "
                                                                                          "Notifica"
                                                                                          "tion") "],"
                                                                                                  R"("Stop":[{"hooks":[{"type":"command","command":"afplay done.aiff"}]},)" OWN_GROUP(
                                                                                                      "agent-hook",
                                                                                                      "auggie Stop") "]}",
        removed}},
      {AICodingTool::junie,
       {"junie has no notification event", before,
        "{"
        R"("UserPromptSubmit":[)" OWN_GROUP(
            "agent-hook",
            "junie UserPromptSubmit") "],"
                                      R"("PreToolUse":[)" OWN_GROUP(
                                          "agent-hook",
                                          "junie PreToolUse") "],"
                                                              R"("PostToolUse":[)" OWN_GROUP(
                                                                  "agent-hook",
                                                                  "junie PostToolUse") "],"
                                                                                       R"("Stop":[{"hooks":[{"type":"command","command":"afplay done.aiff"}]},)" OWN_GROUP(
                                                                                           "agent-"
                                                                                           "hook",
                                                                                           "junie "
                                                                                           "Stop") "]}",
        removed}},
  };
  for (const auto& c : cases) checkCycle(c.tool, c.c);
}

TEST(AntigravityHooks, WriteTheBlockInTheFileFormAndKeepEverythingElse) {
  TempDir dir;
  const auto path = dir.path() / ".gemini/config/hooks.json";
  ASSERT_TRUE(install(AICodingTool::antigravity, kCli, path).ok());
  EXPECT_EQ(readFile(path), R"({
  "tailwick" : {
    "PostInvocation" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" antigravity-hook PostInvocation",
        "timeout" : 3,
        "type" : "command"
      }
    ],
    "PostToolUse" : [
      {
        "hooks" : [
          {
            "command" : "\"/opt/tw/bin/tailwick-cli\" antigravity-hook PostToolUse",
            "timeout" : 3,
            "type" : "command"
          }
        ],
        "matcher" : ""
      }
    ],
    "PreInvocation" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" antigravity-hook PreInvocation",
        "timeout" : 3,
        "type" : "command"
      }
    ],
    "Stop" : [
      {
        "command" : "\"/opt/tw/bin/tailwick-cli\" antigravity-hook Stop",
        "timeout" : 3,
        "type" : "command"
      }
    ],
    "enabled" : true
  }
}
)");
  const Json block = parsed(readFile(path))["tailwick"];

  // A disabled block of ours is replaced whole; the user's members stay.
  const std::string_view user =
      R"({"hooks":{"SessionStart":[{"command":"~/warm-cache.sh"}]},"theme":"dark",)"
      R"("tailwick":{"enabled":false,"Stop":[]}})";
  dir.write(".gemini/config/hooks.json", std::string(user));
  ASSERT_TRUE(install(AICodingTool::antigravity, kCli, path).ok());
  Json expected = parsed(user);
  expected["tailwick"] = block;
  EXPECT_EQ(parsed(readFile(path)), expected);

  ASSERT_TRUE(uninstall(AICodingTool::antigravity, path).ok());
  expected.erase("tailwick");
  EXPECT_EQ(readFile(path), *json::formatFile(expected));

  // Removal rewrites the file even when there is no block to remove.
  dir.write(".gemini/config/hooks.json", R"({ "theme":"dark" })");
  ASSERT_TRUE(uninstall(AICodingTool::antigravity, path).ok());
  EXPECT_EQ(readFile(path), "{\n  \"theme\" : \"dark\"\n}\n");
}

}  // namespace
}  // namespace tailwick::hooks
