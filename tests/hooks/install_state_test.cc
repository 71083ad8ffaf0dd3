#include <gtest/gtest.h>

#include "hooks/home_override.h"
#include "hooks/install_fixtures.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/hooks/install_state.h"
#include "tailwick/json/json.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::TempDir;
using testing::kCli;

bool installClaudeHooksFor(std::string_view cliPath, const std::filesystem::path& location) {
  return install(AICodingTool::claudeCode, cliPath, location).ok();
}

TEST(IsInstalled, ReadsEachToolsFileAndNeverFails) {
  using T = AICodingTool;
  const struct {
    const char* name;
    AICodingTool tool;
    std::optional<std::string> file;  // nothing: no file
    bool installed;
  } cases[] = {
      {"Antigravity block enabled", T::antigravity, R"({"tailwick":{"enabled":true}})", true},
      {"Antigravity block disabled", T::antigravity, R"({"tailwick":{"enabled":false}})", false},
      {"Antigravity block without enabled", T::antigravity, R"({"tailwick":{"Stop":[]}})", true},
      {"Antigravity enabled not a Boolean", T::antigravity, R"({"tailwick":{"enabled":0}})", true},
      {"Antigravity block not an object", T::antigravity, R"({"tailwick":true})", false},
      {"Claude own entry under an unrelated event", T::claudeCode,
       R"({"hooks":{"SessionEnd":[{"hooks":[{"command":"/x/tailwick-cli claude-hook Stop"}]}]}})",
       true},
      {"Claude only foreign entries", T::claudeCode,
       R"({"hooks":{"Stop":[{"hooks":[{"command":"say done"}]}]}})", false},
      {"Claude own entry beside a non-object", T::claudeCode,
       R"({"hooks":{"Stop":["x",{"command":"tailwick-cli"}]}})", true},
      {"Cursor flat own entry", T::cursor, R"({"hooks":{"stop":[{"command":"tailwick-cli"}]}})",
       true},
      {"Windsurf hooks not an object", T::windsurf, R"({"hooks":[{"command":"tailwick-cli"}]})",
       false},
      {"Gemini CLI unparsable", T::geminiCLI,
       R"({"hooks":{"AfterTool":[{"command":"tailwick-cli"}]})", false},
      {"Gemini CLI a list", T::geminiCLI, R"([{"hooks":{}}])", false},
      {"no file", T::claudeCode, std::nullopt, false},
      {"Codex notify line", T::codexCLI, "notify = [\"/x/tailwick-cli\", \"codex-hook\"]\n", true},
      {"Codex marker after other text", T::codexCLI, "model = 1 # tailwick-hook\n", true},
      {"Codex foreign notify", T::codexCLI, "notify = [\"say\"]\n", false},
      {"Qwen settings", T::qwenCode,
       R"({"hooks":{"Stop":[{"hooks":[{"command":"tailwick-cli"}]}]}})", true},
      {"Copilot file without the marker", T::copilotCLI, R"({"version":1,"hooks":{}})", false},
      {"Kiro file with the marker", T::kiro, R"({"hooks":[{"action":"tailwick-cli"}]})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto path = dir.path() / "config";
    if (c.file) dir.write("config", *c.file);
    EXPECT_EQ(isInstalled(c.tool, path), c.installed);
  }
}

TEST(IsClaudeHookSetCurrent, WantsEveryEventRunningThisExecutable) {
  const std::string dollarPath = "/opt/$tw/bin/tailwick-cli";
  TempDir dir;
  const auto installed = dir.path() / "installed.json";
  ASSERT_TRUE(installClaudeHooksFor(kCli, installed));
  const auto escaped = dir.path() / "escaped.json";
  ASSERT_TRUE(installClaudeHooksFor(dollarPath, escaped));

  // Four events of ours and one that only a foreign hook handles.
  Json partial = *json::parse(readFile(installed));
  partial["hooks"]["Notification"] = *json::parse(R"([{"hooks":[{"command":"say hi"}]}])");
  const auto partialPath = dir.write("partial.json", *json::formatFile(partial));

  const std::string flatCommands =
      R"({"hooks":{"UserPromptSubmit":[{"command":"\"/opt/tw/bin/tailwick-cli\" claude-hook x"}],)"
      R"("PreToolUse":[{"command":"\"/opt/tw/bin/tailwick-cli\" claude-hook"}],)"
      R"("PostToolUse":[{"hooks":[],"command":"\"/opt/tw/bin/tailwick-cli\" claude-hook"}],)"
      R"("Notification":[{"command":"\"/opt/tw/bin/tailwick-cli\" claude-hook"}],)"
      R"("Stop":[{"command":"\"/opt/tw/bin/tailwick-cli\" claude-hook"}]}})";
  const auto flat = dir.write("flat.json", flatCommands);
  std::string fixedGroup = flatCommands;
  fixedGroup.replace(fixedGroup.find(R"("hooks":[],)"), 11, "");
  const auto flatWithoutEmptyGroup = dir.write("flat-fixed.json", fixedGroup);

  const struct {
    const char* name;
    std::filesystem::path file;
    std::string cliPath;
    bool current;
  } cases[] = {
      {"as installed", installed, std::string(kCli), true},
      {"installed for another path", installed, "/usr/bin/tailwick-cli", false},
      {"a prefix of the path is not the path", installed, "/opt/tw/bin/tailwick", false},
      {"a path with $ is compared as written, escaped", escaped, dollarPath, true},
      {"Notification without an own entry", partialPath, std::string(kCli), false},
      {"a group with an empty hooks list does not count", flat, std::string(kCli), false},
      {"flat entries with the prefix count", flatWithoutEmptyGroup, std::string(kCli), true},
      {"no file", dir.path() / "absent.json", std::string(kCli), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isClaudeHookSetCurrent(c.cliPath, c.file), c.current);
  }
}

TEST(InstallAllDetected, InstallsEveryDetectedToolAndLeavesRefusedOnesOut) {
  TempDir dir;
  const testing::HomeOverride home(dir.path().string());
  EXPECT_EQ(installAllDetected(kCli), std::vector<AICodingTool>{});

  std::filesystem::create_directories(dir.path() / ".claude");
  EXPECT_EQ(installAllDetected(kCli), std::vector<AICodingTool>{AICodingTool::claudeCode});

  const auto cursor = dir.write(".cursor/hooks.json", "[1, 2]\n");
  std::filesystem::create_directories(dir.path() / ".kiro");
  const BulkInstallOutcome outcome = installDetectedTools(kCli);
  EXPECT_EQ(outcome.installed,
            (std::vector<AICodingTool>{AICodingTool::claudeCode, AICodingTool::kiro}));
  ASSERT_EQ(outcome.failed.size(), 1u);
  EXPECT_EQ(outcome.failed[0].first, AICodingTool::cursor);
  EXPECT_EQ(outcome.failed[0].second.description,
            "Existing config at " + cursor.string() +
                " is not a valid JSON object; refusing to overwrite.");
  EXPECT_EQ(readFile(cursor), "[1, 2]\n");
  EXPECT_TRUE(isInstalled(AICodingTool::kiro));
}

}  // namespace
}  // namespace tailwick::hooks
