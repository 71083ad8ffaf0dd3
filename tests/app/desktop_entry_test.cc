#include "desktop/desktop_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commands/command.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

TEST(DesktopEntry, QuotesExecArgumentsByTheRulesOfTheFormat) {
  const std::pair<std::string, std::string> cases[] = {
      {"tailwick-pet", "tailwick-pet"},
      {"/usr/bin/tailwick-pet", "/usr/bin/tailwick-pet"},
      {"/opt/my apps/tailwick-pet", "\"/opt/my apps/tailwick-pet\""},
      {"/opt/$HOME/pet", "\"/opt/\\\\$HOME/pet\""},
      {"/opt/a\"b", "\"/opt/a\\\\\"b\""},
      {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
      {"/opt/100%/pet", "/opt/100%%/pet"},
      {"/opt/line\nbreak", "\"/opt/line\\nbreak\""},
      {"", "\"\""},
  };
  for (const auto& [argument, written] : cases) EXPECT_EQ(execArgument(argument), written);
}

TEST(DesktopEntry, TheMenuEntryAndTheAutostartEntry) {
  const std::string command[] = {"tailwick-pet", "run"};
  const std::string entry = desktopEntryText(command, false);
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\nName=Tailwick\n"));
  EXPECT_NE(entry.find("\nExec=tailwick-pet run\nIcon=tailwick\nTerminal=false\n"),
            std::string::npos);
  EXPECT_EQ(entry.find("Autostart"), std::string::npos);
  // The launcher's Settings action runs the same program.
  EXPECT_NE(entry.find("\nActions=Settings;\n"), std::string::npos);
  EXPECT_TRUE(entry.ends_with(
      "\n\n[Desktop Action Settings]\nName=Settings\nExec=tailwick-pet settings\n"));
  const std::string autostart = desktopEntryText(command, true);
  EXPECT_LT(autostart.find("\nX-GNOME-Autostart-enabled=true\n"),
            autostart.find("[Desktop Action Settings]"));
}

struct Ran {
  int status;
  std::string out, err;
};

Ran autostart(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "autostart");
  std::istringstream in;
  std::ostringstream out, err;
  CommandStreams streams{in, out, err};
  const int status = dispatch(arguments, streams);
  return {status, out.str(), err.str()};
}

TEST(AutostartCommand, WritesAndRemovesTheSessionsEntry) {
  testing::TempDir root;
  const testing::ScopedEnvironment config("XDG_CONFIG_HOME", (root.path() / "config").string());
  const auto entry = root.path() / "config" / "autostart" / "tailwick.desktop";
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");

  const Ran on = autostart({"on"});
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_EQ(on.out, "Autostart is on: " + entry.string() + " starts " + self.string() +
                        " with your desktop session\n");
  const std::string text = testing::readFile(entry);
  EXPECT_NE(text.find("\nExec=" + execArgument(self.string()) + " run --desktop\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);

  const Ran off = autostart({"off"});
  EXPECT_EQ(off.status, 0);
  EXPECT_EQ(off.out, "Autostart is off\n");
  EXPECT_FALSE(std::filesystem::exists(entry));
  // Off when it is off already is not an error.
  EXPECT_EQ(autostart({"off"}).status, 0);
}

TEST(AutostartCommand, RefusesAnythingButOnOrOff) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"maybe"}, {"on", "off"}}) {
    const Ran ran = autostart(arguments);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "tailwick-pet: autostart takes on or off\n");
  }
  EXPECT_EQ(autostart({"--now"}).err, "tailwick-pet: unknown option '--now'\n");
}

TEST(AutostartCommand, SaysWhyItCannotWrite) {
  testing::TempDir root;
  // The autostart folder's place is taken by a file.
  root.write("config/autostart", "");
  const testing::ScopedEnvironment config("XDG_CONFIG_HOME", (root.path() / "config").string());
  const Ran on = autostart({"on"});
  EXPECT_EQ(on.status, 1);
  EXPECT_TRUE(on.err.starts_with("tailwick-pet: ")) << on.err;
  EXPECT_NE(on.err.find((root.path() / "config" / "autostart").string()), std::string::npos)
      << on.err;
}

}  // namespace
}  // namespace tailwick::app
