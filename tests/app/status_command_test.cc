#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "commands/command.h"
#include "hooks/home_override.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

std::string status() {
  std::istringstream in;
  std::ostringstream out, err;
  CommandStreams streams{in, out, err};
  EXPECT_EQ(dispatch({"status"}, streams), 0) << err.str();
  return out.str();
}

std::string lineOf(const std::string& table, const std::string& start) {
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(start)) return line;
  }
  return "(no line starting with " + start + ")";
}

TEST(StatusCommand, TellsWhatEachToolNeeds) {
  testing::TempDir root;
  const hooks::testing::HomeOverride home(root.path().string());
  ::setenv("XDG_DATA_HOME", (root.path() / "data").c_str(), 1);
  root.write(".cursor/keep", "");
  // Claude Code's hooks run a tailwick-cli that is not this one.
  root.write(".claude/settings.json", R"({"hooks": {"Stop": [{"hooks": [{"type": "command",
      "command": "\"/opt/old/tailwick-cli\" claude-hook Stop"}]}]}})");

  const std::string table = status();
  EXPECT_EQ(lineOf(table, "Tool"),
            "Tool                Detected  Hooks                                 Fix");
  EXPECT_EQ(lineOf(table, "Claude Code"),
            "Claude Code         yes       installed, runs another tailwick-cli  "
            "tailwick-cli install-hooks claude");
  EXPECT_EQ(lineOf(table, "Cursor"),
            "Cursor              yes       not installed                         "
            "tailwick-cli install-hooks cursor");
  EXPECT_EQ(lineOf(table, "Kiro"),
            "Kiro                no        not installed                         -");
  EXPECT_EQ(lineOf(table, "Pet:"), "Pet: not running (start it with: tailwick-pet run)");
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tailwick::app
