#include <gtest/gtest.h>
#include <sys/stat.h>

#include "install_commands.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/tool_detection.h"

namespace tailwick::cli {
namespace {

using hooks::AICodingTool;
using tailwick::testing::TempDir;

TEST(ParseToolName, LowerCasesAndKnowsTheAliases) {
  const struct {
    const char* word;
    std::optional<AICodingTool> tool;
  } cases[] = {
      {"gemini", AICodingTool::antigravity},
      {"Antigravity", AICodingTool::antigravity},
      {"CLAUDE-CODE", AICodingTool::claudeCode},
      {"claude", AICodingTool::claudeCode},
      {"gemini-cli", AICodingTool::geminiCLI},
      {"GeminiCLI", AICodingTool::geminiCLI},
      {"codex-cli", AICodingTool::codexCLI},
      {"Droid", AICodingTool::factoryDroid},
      {"copilot", AICodingTool::copilotCLI},
      {"factory", std::nullopt},
      {"claude code", std::nullopt},
      {"all", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(parseToolName(c.word), c.tool);
  }
}

TEST(ResolveCLIPath, PrefersAnExecutableThatExistsOverTheDefault) {
  TempDir dir;
  const auto executable = dir.write("bin/tailwick-cli", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(executable.c_str(), 0755), 0);
  const auto plain = dir.write("bin/not-executable", "");
  std::filesystem::create_symlink(executable, dir.path() / "running");
  const std::string fallback = hooks::defaultCLIPath(std::nullopt);

  const struct {
    const char* name;
    std::string invocation;
    std::filesystem::path running;
    std::string expected;
  } cases[] = {
      {"absolute, with . and .. resolved", (dir.path() / "bin/./sub/../tailwick-cli").string(),
       dir.path() / "absent", executable.string()},
      {"absolute but not executable", plain.string(), dir.path() / "running", fallback},
      {"through the search path: the running file", "tailwick-cli", dir.path() / "running",
       executable.string()},
      {"relative: the running file", "./bin/tailwick-cli", dir.path() / "running",
       executable.string()},
      {"the running file cannot be found", "tailwick-cli", dir.path() / "absent", fallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(resolveCLIPath(c.invocation, c.running), c.expected);
  }
}

}  // namespace
}  // namespace tailwick::cli
