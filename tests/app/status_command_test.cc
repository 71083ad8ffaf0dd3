#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "commands/command.h"
#include "hooks/home_override.h"
#include "support/socket_listener.h"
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

TEST(StatusCommand, TellsWhichFrontEndListensAndWhetherItSeesTyping) {
  testing::TempDir root;
  const hooks::testing::HomeOverride home(root.path().string());
  ::setenv("XDG_DATA_HOME", (root.path() / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
  root.write("data/Tailwick/pet.json", R"({"frontEnd": "desktop", "typing": false,
      "typingNote": "a Wayland session shows no program the keys typed into other windows"})");
  {
    const testing::SocketListener pet(
        (root.path() / "data" / "Tailwick" / "tailwick.sock").string());
    const std::string table = status();
    EXPECT_EQ(lineOf(table, "Front end:"), "Front end: desktop");
    EXPECT_EQ(lineOf(table, "Typing reaction:"),
              "Typing reaction: off (a Wayland session shows no program the keys typed into "
              "other windows)");
    EXPECT_EQ(lineOf(table, "Autostart:"),
              "Autostart: off (turn it on with: tailwick-pet autostart on)");
  }
  // A note left behind by a pet that is gone is not believed.
  EXPECT_EQ(lineOf(status(), "Front end:"), "(no line starting with Front end:)");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tailwick::app
