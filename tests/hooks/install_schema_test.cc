// The files written over real-looking settings are still files the tools accept: Claude Code's
// and Gemini CLI's settings, with all their events, validate against the schemas the tools
// publish, and Codex's config.toml parses with notify a top-level array of strings. Python does
// the checking.
#include <gtest/gtest.h>

#include <algorithm>

#include "hooks/install_fixtures.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/hook_lists.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/json/json.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::runProgram;
using tailwick::testing::TempDir;

// The distribution's interpreter, which has jsonschema once scripts/setup has run; a version
// manager's python3 first on the search path may not.
const std::string kPython = "/usr/bin/python3";
const std::filesystem::path kSchemas = TAILWICK_SCHEMA_DIR;
const std::string kValidator = TAILWICK_CONFIG_VALIDATOR;

void expectValid(const std::vector<std::string>& arguments) {
  std::vector<std::string> withScript{kValidator};
  withScript.insert(withScript.end(), arguments.begin(), arguments.end());
  const auto run = runProgram(kPython, withScript);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError
                               << "(scripts/setup installs python3-jsonschema)";
}

// The events under which the settings at `path` hold an entry of ours, in key order.
std::vector<std::string> eventsWithOwnEntries(const std::filesystem::path& path) {
  std::vector<std::string> events;
  const Result<Json> settings = json::parse(readFile(path));
  const Json* hooks = settings.ok() ? json::objectMember(*settings, "hooks") : nullptr;
  if (!hooks) return events;
  for (const auto& [event, list] : hooks->items()) {
    if (list.is_array() && std::any_of(list.begin(), list.end(), isOwnHookEntry)) {
      events.push_back(event);
    }
  }
  return events;
}

TEST(InstalledFiles, ValidateAgainstTheToolsPublishedSchemas) {
  using Events = std::vector<std::string>;
  const Events claudeEvents = {"Notification", "PostToolUse", "PreToolUse", "Stop",
                               "UserPromptSubmit"};
  const Events geminiEvents = {"AfterAgent", "AfterTool", "BeforeAgent", "Notification"};
  const struct {
    AICodingTool tool;
    std::string_view settings;
    const char* schema;
    const Events& events;
  } cases[] = {
      {AICodingTool::claudeCode, testing::kClaudeSettings, "claude-code-settings.json",
       claudeEvents},
      {AICodingTool::claudeCode, "", "claude-code-settings.json", claudeEvents},
      {AICodingTool::geminiCLI, testing::kGeminiCLISettings, "gemini-settings.schema.json",
       geminiEvents},
      {AICodingTool::geminiCLI, "", "gemini-settings.schema.json", geminiEvents},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.tool)) + (c.settings.empty() ? " over nothing" : ""));
    TempDir dir;
    const auto path = dir.write("settings.json", std::string(c.settings));
    const std::string schema = (kSchemas / c.schema).string();
    if (!c.settings.empty()) expectValid({"schema", schema, path.string()});  // the fixture is real

    ASSERT_TRUE(install(c.tool, testing::kCli, path).ok());
    EXPECT_EQ(eventsWithOwnEntries(path), c.events);
    expectValid({"schema", schema, path.string()});
    ASSERT_TRUE(uninstall(c.tool, path).ok());
    expectValid({"schema", schema, path.string()});
  }
}

TEST(InstalledFiles, CodexConfigParsesWithNotifyATopLevelArrayOfStrings) {
  for (const std::string& cli :
       {std::string(testing::kCli), std::string(R"(/opt/my "tools"\v2/$x/tailwick-cli)")}) {
    SCOPED_TRACE(cli);
    TempDir dir;
    const auto path = dir.write("config.toml", std::string(testing::kCodexConfig));
    ASSERT_TRUE(install(AICodingTool::codexCLI, cli, path).ok());
    expectValid({"codex", path.string(), cli});
  }
}

}  // namespace
}  // namespace tailwick::hooks
