// Hook entries never stop the AI tool: Gemini CLI's and Copilot CLI's commands end with status 0
// even when tailwick-cli is gone, and re-installing over entries written the old way (before
// `|| true`, with `\$` for a dollar) leaves exactly one entry of ours per event.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/hook_command_text.h"
#include "tailwick/hooks/hook_lists.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/hooks/install_state.h"
#include "tailwick/hooks/tool_configuration.h"
#include "tailwick/json/json.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::runProgram;
using tailwick::testing::TempDir;

Json parsedFile(const std::filesystem::path& path) {
  Result<Json> value = json::parse(readFile(path));
  EXPECT_TRUE(value.ok()) << value.description();
  return value.ok() ? std::move(value).value() : Json();
}

// Every "command" string anywhere in `value`.
void collectCommands(const Json& value, std::vector<std::string>& commands) {
  if (value.is_object()) {
    if (const std::string* command = json::stringMember(value, "command")) {
      commands.push_back(*command);
    }
  }
  if (value.is_object() || value.is_array()) {
    for (const Json& inner : value) collectCommands(inner, commands);
  }
}

TEST(HookCommands, EndWithStatusZeroForGeminiCLIAndCopilotEvenWhenTheProgramIsGone) {
  TempDir dir;
  const std::string gone = (dir.path() / "moved away/tailwick-cli").string();
  // The premise: the shell alone cannot start what is not there.
  ASSERT_EQ(runProgram("/bin/sh", {"-c", hookCommandText(gone, "claude-hook", "Stop")}).exitStatus,
            127);

  const struct {
    AICodingTool tool;
    std::size_t commands;
  } cases[] = {
      {AICodingTool::geminiCLI, 4},
      {AICodingTool::copilotCLI, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.tool));
    const auto path = dir.path() / rawValue(c.tool) / "hooks.json";
    ASSERT_TRUE(install(c.tool, gone, path).ok());
    std::vector<std::string> commands;
    collectCommands(parsedFile(path), commands);
    EXPECT_EQ(commands.size(), c.commands);
    for (const std::string& command : commands) {
      SCOPED_TRACE(command);
      EXPECT_EQ(runProgram("/bin/sh", {"-c", command}).exitStatus, 0);
    }
  }
}

// The path the old entries were written for, and its quoted form of the time.
constexpr std::string_view kPath = "/opt/tw$2/bin/tailwick-cli";
constexpr std::string_view kOldQuoted = R"("/opt/tw\$2/bin/tailwick-cli")";

Json oldHandler(std::string_view arguments) {
  return Json{{"type", "command"},
              {"command", std::string(kOldQuoted) + " " + std::string(arguments)}};
}
Json oldGroup(std::string_view arguments) {
  return Json{{"hooks", Json::array({oldHandler(arguments)})}};
}

TEST(Reinstalling, OverOldEntriesLeavesOneEntryOfOursPerEvent) {
  const Json usersOwn =
      Json{{"hooks", Json::array({Json{{"type", "command"}, {"command", "say done"}}})}};

  Json geminiOld = {{"ui", {{"theme", "GitHub"}}}, {"hooks", Json::object()}};
  geminiOld["hooks"]["BeforeAgent"] = Json::array({oldGroup("gemini-cli-hook BeforeAgent")});
  geminiOld["hooks"]["AfterTool"] = Json::array({oldGroup("gemini-cli-hook AfterTool")});
  geminiOld["hooks"]["AfterAgent"] =
      Json::array({usersOwn, oldGroup("gemini-cli-hook AfterAgent")});
  Json geminiClean = {{"ui", {{"theme", "GitHub"}}}, {"hooks", Json::object()}};
  geminiClean["hooks"]["AfterAgent"] = Json::array({usersOwn});

  Json copilotOld = {{"version", 1}, {"hooks", Json::object()}};
  for (const char* event :
       {"userPromptSubmitted", "preToolUse", "postToolUse", "notification", "agentStop"}) {
    copilotOld["hooks"][event] =
        Json::array({oldHandler("agent-hook copilot " + std::string(event))});
  }

  Json claudeOld = {{"model", "opus"}, {"hooks", Json::object()}};
  for (std::string_view event : kClaudeHookEvents) {
    claudeOld["hooks"][std::string(event)] =
        Json::array({oldGroup("claude-hook " + std::string(event))});
  }
  claudeOld["hooks"]["Stop"].insert(claudeOld["hooks"]["Stop"].begin(), usersOwn);
  Json claudeClean = {{"model", "opus"}, {"hooks", {{"Stop", Json::array({usersOwn})}}}};

  const Json nothing = Json::object();

  // Ours as written today: the dollar as `\$""`, and `|| true` for Gemini CLI and Copilot.
  const std::string quoted = R"("/opt/tw\$""2/bin/tailwick-cli" )";
  const struct {
    AICodingTool tool;
    const Json& old;
    const Json& clean;  // the same settings without any entry of ours
    std::string commandStart;
    std::string_view commandEnd;
  } cases[] = {
      {AICodingTool::geminiCLI, geminiOld, geminiClean, quoted + "gemini-cli-hook ", " || true"},
      {AICodingTool::copilotCLI, copilotOld, nothing, quoted + "agent-hook copilot ", " || true"},
      {AICodingTool::claudeCode, claudeOld, claudeClean, quoted + "claude-hook ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.tool));
    TempDir dir;
    const auto old = dir.write("old.json", *json::formatFile(c.old));
    const auto clean = dir.write("clean.json", *json::formatFile(c.clean));
    ASSERT_TRUE(install(c.tool, kPath, old).ok());
    ASSERT_TRUE(install(c.tool, kPath, clean).ok());
    // The same content; our lists stay where the old ones were, so the order may differ.
    EXPECT_EQ(parsedFile(old), parsedFile(clean));

    const Json installed = parsedFile(old);
    const Json* hooks = json::objectMember(installed, "hooks");
    ASSERT_NE(hooks, nullptr);
    for (std::string_view event : hookEvents(c.tool)) {
      SCOPED_TRACE(event);
      const Json* list = json::arrayMember(*hooks, event);
      ASSERT_NE(list, nullptr);
      std::vector<std::string> ours;
      for (const Json& entry : *list) {
        if (isOwnHookEntry(entry)) collectCommands(entry, ours);
      }
      EXPECT_EQ(ours, std::vector<std::string>{c.commandStart + std::string(event) +
                                               std::string(c.commandEnd)});
    }
  }
}

TEST(IsClaudeHookSetCurrent, TakesEntriesWithTheOldDollarForStale) {
  TempDir dir;
  Json old = {{"hooks", Json::object()}};
  for (std::string_view event : kClaudeHookEvents) {
    old["hooks"][std::string(event)] = Json::array({oldGroup("claude-hook " + std::string(event))});
  }
  const auto path = dir.write("settings.json", *json::formatFile(old));
  EXPECT_TRUE(isClaudeInstalled(path));
  EXPECT_FALSE(isClaudeHookSetCurrent(kPath, path));
  ASSERT_TRUE(install(AICodingTool::claudeCode, kPath, path).ok());
  EXPECT_TRUE(isClaudeHookSetCurrent(kPath, path));
}

}  // namespace
}  // namespace tailwick::hooks
