// The hook files of the system's own for GitHub Copilot CLI, Grok and Kiro.
#include <gtest/gtest.h>

#include "hooks/home_override.h"
#include "hooks/install_fixtures.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/hooks/install_state.h"
#include "tailwick/hooks/standalone_hook_files.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::TempDir;
using testing::kCli;

// One command handler of ours, as both Copilot and Grok read it.
Json handler(std::string_view tool, std::string_view event, std::string_view ending = "") {
  return Json{{"type", "command"},
              {"command", "\"/opt/tw/bin/tailwick-cli\" agent-hook " + std::string(tool) + " " +
                              std::string(event) + std::string(ending)}};
}

TEST(StandaloneHookFiles, HaveTheShapeEachToolReads) {
  // Copilot lists the handlers directly under each event, beside a version number. It refuses
  // the tool call on any status but 0, so each command ends in `|| true`.
  Json copilot = {{"version", 1}, {"hooks", Json::object()}};
  for (const char* event :
       {"userPromptSubmitted", "preToolUse", "postToolUse", "notification", "agentStop"}) {
    copilot["hooks"][event] = Json::array({handler("copilot", event, " || true")});
  }
  // Grok wraps the handlers of each event in a group, as Claude Code does.
  Json grok = {{"hooks", Json::object()}};
  for (const char* event :
       {"UserPromptSubmit", "PreToolUse", "PostToolUse", "Notification", "Stop"}) {
    grok["hooks"][event] = Json::array({Json{{"hooks", Json::array({handler("grok", event)})}}});
  }

  const struct {
    AICodingTool tool;
    const Json& document;
  } cases[] = {
      {AICodingTool::copilotCLI, copilot},
      {AICodingTool::grok, grok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.tool));
    EXPECT_EQ(standaloneHookDocument(*AgentHookSpec::spec(c.tool), kCli), c.document);
  }
}

TEST(StandaloneHookFiles, KiroFileIsWrittenInTheFileForm) {
  TempDir dir;
  const auto path = dir.path() / ".kiro/hooks/tailwick.json";
  ASSERT_TRUE(install(AICodingTool::kiro, kCli, path).ok());
  std::string expected = "{\n  \"hooks\" : [\n";
  const char* events[] = {"UserPromptSubmit", "PreToolUse", "PostToolUse", "Stop"};
  for (const char* event : events) {
    const std::string e = event;
    if (e != "UserPromptSubmit") expected += ",\n";
    expected +=
        "    {\n      \"action\" : {\n        \"command\" : "
        "\"\\\"/opt/tw/bin/tailwick-cli\\\" agent-hook kiro " +
        e +
        "\",\n"
        "        \"type\" : \"command\"\n      },\n"
        "      \"name\" : \"tailwick-" +
        e +
        "\",\n"
        "      \"timeout\" : 5,\n"
        "      \"trigger\" : \"" +
        e + "\"\n    }";
  }
  expected += "\n  ],\n  \"version\" : \"v1\"\n}\n";
  EXPECT_EQ(readFile(path), expected);
}

TEST(StandaloneHookFiles, ReplaceWhateverWasThereAndAreDeletedOnlyWhenTheyAreOurs) {
  for (AICodingTool tool : {AICodingTool::copilotCLI, AICodingTool::grok, AICodingTool::kiro}) {
    SCOPED_TRACE(rawValue(tool));
    TempDir dir;
    const auto path = dir.write("hooks/tailwick.json", R"({"hooks":{"x":[{"command":"mine"}]}})");
    EXPECT_FALSE(isInstalled(tool, path));

    ASSERT_TRUE(install(tool, kCli, path).ok());
    EXPECT_EQ(readFile(path),
              *json::formatFile(standaloneHookDocument(*AgentHookSpec::spec(tool), kCli)));
    EXPECT_TRUE(isInstalled(tool, path));
    ASSERT_TRUE(uninstall(tool, path).ok());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(isInstalled(tool, path));

    // Missing, foreign or unreadable files are left alone without an error.
    ASSERT_TRUE(uninstall(tool, path).ok());
    for (const std::string foreign : {R"({"hooks":{}})", "tailwick-cli \xff"}) {
      dir.write("hooks/tailwick.json", foreign);
      ASSERT_TRUE(uninstall(tool, path).ok());
      EXPECT_EQ(readFile(path), foreign);
      EXPECT_FALSE(isInstalled(tool, path));
    }
  }
}

TEST(AgentHooks, GoToTheSpecsFileBelowHomeWhenNoLocationIsGiven) {
  TempDir dir;
  const testing::HomeOverride home(dir.path().string());
  const auto qwen = dir.write(".qwen/settings.json", R"({"theme":"dark"})");

  for (const AgentHookSpec& spec : AgentHookSpec::all()) {
    SCOPED_TRACE(rawValue(spec.tool));
    ASSERT_TRUE(installAgentHooks(spec, kCli).ok());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / spec.relativePath));
    EXPECT_TRUE(isAgentInstalled(spec));
    ASSERT_TRUE(uninstallAgentHooks(spec).ok());
    EXPECT_FALSE(isAgentInstalled(spec));
  }
  EXPECT_EQ(*json::parse(readFile(qwen)), *json::parse(R"({"theme":"dark","hooks":{}})"));
}

}  // namespace
}  // namespace tailwick::hooks
