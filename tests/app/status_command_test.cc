#include "commands/status_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <sstream>

#include "commands/command.h"
#include "hooks/home_override.h"
#include "status/hook_status.h"
#include "support/cli_runner.h"
#include "support/scoped_environment.h"
#include "support/socket_listener.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/install_dispatch.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

TEST(ChooseCLI, TakesTheOneBesideThePetBeforeTheDefault) {
  const fs::path installedPet = "/usr/bin/tailwick-pet";
  const fs::path installedCLI = "/usr/bin/tailwick-cli";
  const fs::path buildPet = "/home/ada/tailwick/build/src/app/tailwick-pet";
  const fs::path buildCLI = "/home/ada/tailwick/build/src/cli/tailwick-cli";
  const fs::path fallback = "/usr/local/bin/tailwick-cli";
  const struct {
    const char* name;
    fs::path pet;
    std::set<fs::path> executables;
    CLIChoice expected;
  } cases[] = {
      {"installed, both there", installedPet, {installedCLI, fallback}, {installedCLI, true}},
      {"installed, only beside", installedPet, {installedCLI}, {installedCLI, true}},
      {"installed, only the default", installedPet, {fallback}, {fallback, true}},
      {"installed, neither", installedPet, {}, {fallback, false}},
      {"build tree, both there", buildPet, {buildCLI, fallback}, {buildCLI, true}},
      {"build tree, only its own", buildPet, {buildCLI}, {buildCLI, true}},
      {"build tree, only the default", buildPet, {fallback}, {fallback, true}},
      {"build tree, neither", buildPet, {}, {fallback, false}},
      // The pet's own path could not be read: nothing relative to the working folder counts.
      {"pet unknown", "", {"tailwick-cli", "../cli/tailwick-cli"}, {fallback, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto isExecutable = [&](const fs::path& path) { return c.executables.contains(path); };
    EXPECT_EQ(chooseCLI(c.pet, fallback, isExecutable), c.expected);
  }
}

// A scratch home and system root, and the build tree as cmake lays it out: the pet in src/app,
// the CLI in src/cli.
class StatusReport : public ::testing::Test {
 protected:
  fs::path buildPet() const { return root.path() / "build/src/app/tailwick-pet"; }
  fs::path buildCLI() const { return root.path() / "build/src/cli/tailwick-cli"; }
  hooks::ProbeRoots roots() const { return {root.path(), root.path() / "system"}; }

  // The real tailwick-cli of this build, reached through `path`.
  void placeCLI(const fs::path& path) const {
    fs::create_directories(path.parent_path());
    fs::create_symlink(TAILWICK_CLI_PATH, path);
  }

  std::string report(const fs::path& pet) const {
    std::ostringstream out;
    writeStatusReport(out, cliForPet(pet, roots()));
    return out.str();
  }

  testing::TempDir root;
  const hooks::testing::HomeOverride home{root.path().string()};
  const testing::ScopedEnvironment data{"XDG_DATA_HOME", (root.path() / "data").string()};
  const testing::ScopedEnvironment config{"XDG_CONFIG_HOME", (root.path() / "config").string()};
};

TEST_F(StatusReport, TellsWhatEachToolNeeds) {
  placeCLI(buildCLI());
  root.write(".cursor/keep", "");
  // Claude Code's hooks run a tailwick-cli that is not this pet's.
  root.write(".claude/settings.json", R"({"hooks": {"Stop": [{"hooks": [{"type": "command",
      "command": "\"/opt/old/tailwick-cli\" claude-hook Stop"}]}]}})");

  const std::string table = report(buildPet());
  const std::string cli = buildCLI().string();
  EXPECT_EQ(lineOf(table, "Tool"),
            "Tool                Detected  Hooks                                 Fix");
  EXPECT_EQ(lineOf(table, "Claude Code"),
            "Claude Code         yes       installed, runs another tailwick-cli  " + cli +
                " install-hooks claude");
  EXPECT_EQ(lineOf(table, "Cursor"),
            "Cursor              yes       not installed                         " + cli +
                " install-hooks cursor");
  EXPECT_EQ(lineOf(table, "Kiro"),
            "Kiro                no        not installed                         -");
  EXPECT_EQ(lineOf(table, "Pet:"), "Pet: not running (start it with: tailwick-pet run)");
}

TEST_F(StatusReport, SaysWhenTheCLIIsNotThere) {
  const fs::path installedPet = root.path() / "system/usr/bin/tailwick-pet";
  const fs::path installedCLI = root.path() / "system/usr/bin/tailwick-cli";
  const fs::path fallback = roots().system / hooks::installPrefixCLIPath().relative_path();
  // A pet run from the build tree before tailwick-cli was built.
  EXPECT_EQ(lineOf(report(buildPet()), "tailwick-cli:"),
            "tailwick-cli: " + fallback.string() + " (not found)");
  placeCLI(installedCLI);
  EXPECT_EQ(lineOf(report(installedPet), "tailwick-cli:"),
            "tailwick-cli: " + installedCLI.string());
  // The build tree's own CLI, once built, comes before the installed one.
  placeCLI(buildCLI());
  EXPECT_EQ(lineOf(report(buildPet()), "tailwick-cli:"), "tailwick-cli: " + buildCLI().string());
}

TEST_F(StatusReport, HooksOfTheBuildTreesCLIRunThisPetsCLI) {
  placeCLI(buildCLI());
  ASSERT_TRUE(hooks::install(hooks::AICodingTool::claudeCode, buildCLI().string()).ok());
  EXPECT_EQ(lineOf(report(buildPet()), "Claude Code"),
            "Claude Code         yes       installed      -");

  // An installed pet measures them against its own CLI instead.
  const fs::path installedCLI = root.path() / "system/usr/bin/tailwick-cli";
  placeCLI(installedCLI);
  EXPECT_EQ(lineOf(report(root.path() / "system/usr/bin/tailwick-pet"), "Claude Code"),
            "Claude Code         yes       installed, runs another tailwick-cli  " +
                installedCLI.string() + " install-hooks claude");
}

TEST_F(StatusReport, MentionsGeminiTrustOnlyWithGeminiCLI) {
  const std::string note =
      "Gemini CLI runs user hooks only in folders you have trusted (/permissions in Gemini CLI).";
  const auto hasNote = [&] {
    std::istringstream lines(report(buildPet()));
    for (std::string line; std::getline(lines, line);) {
      if (line == note) return true;
    }
    return false;
  };
  // Antigravity's .gemini folder alone is not Gemini CLI.
  fs::create_directories(root.path() / ".gemini");
  EXPECT_FALSE(hasNote());
  root.write(".gemini/settings.json", "{}");
  EXPECT_TRUE(hasNote());
}

TEST(StatusFixes, ClearTheirRowsWhenRun) {
  // The second build tree's path means something to a shell unless the fix quotes it.
  for (const char* buildFolder : {"build", "my build $HOME \"x\" `true`"}) {
    SCOPED_TRACE(buildFolder);
    testing::TempDir root;
    const hooks::testing::HomeOverride home(root.path().string());
    const fs::path pet = root.path() / buildFolder / "src/app/tailwick-pet";
    const fs::path cli = root.path() / buildFolder / "src/cli/tailwick-cli";
    fs::create_directories(cli.parent_path());
    fs::create_symlink(TAILWICK_CLI_PATH, cli);
    const std::string cliPath = cliForPet(pet, {root.path(), root.path() / "system"}).path.string();
    ASSERT_EQ(cliPath, cli.string());
    // Every tool is on the machine; Claude Code still runs an old tailwick-cli.
    for (const char* folder :
         {".claude", ".cursor", ".codeium/windsurf", ".codex", ".qwen", ".factory", ".augment",
          ".junie", ".qoder", ".copilot", ".grok", ".kiro"}) {
      fs::create_directories(root.path() / folder);
    }
    root.write(".gemini/settings.json", "{}");
    ASSERT_TRUE(hooks::install(hooks::AICodingTool::claudeCode, "/opt/old/tailwick-cli").ok());

    const std::vector<HookStatusRow> before = hookStatusRows(cliPath);
    ASSERT_EQ(before.size(), std::size(hooks::kAllCodingTools));
    for (const HookStatusRow& row : before) {
      SCOPED_TRACE(row.tool);
      EXPECT_EQ(row.detected, "yes");
      EXPECT_NE(row.hooks, "installed");
      ASSERT_NE(row.fix, kNothingToFix);
      const tailwick::testing::CliRun run =
          tailwick::testing::runProgram("/bin/sh", {"-c", row.fix});
      EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    }
    for (const HookStatusRow& row : hookStatusRows(cliPath)) {
      SCOPED_TRACE(row.tool);
      EXPECT_EQ(row.hooks, "installed");
      EXPECT_EQ(row.fix, kNothingToFix);
    }
  }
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

TEST(StatusCommand, SaysWhetherThePanelIconIsShownAndWhyNot) {
  testing::TempDir root;
  const hooks::testing::HomeOverride home(root.path().string());
  const testing::ScopedEnvironment data{"XDG_DATA_HOME", (root.path() / "data").string()};
  const testing::ScopedEnvironment config{"XDG_CONFIG_HOME", (root.path() / "config").string()};
  fs::create_directories(root.path() / "data" / "Tailwick");
  const testing::SocketListener pet((root.path() / "data" / "Tailwick" / "tailwick.sock").string());
  const struct {
    const char* panelIcon;  // the note's member, or nothing
    const char* line;
  } cases[] = {
      {R"("shown")", "Panel icon: shown"},
      {R"("not shown: no panel shows status icons on this desktop")",
       "Panel icon: not shown (no panel shows status icons on this desktop)"},
      {R"("not shown: no session bus: Cannot autolaunch D-Bus without X11 $DISPLAY")",
       "Panel icon: not shown (no session bus: Cannot autolaunch D-Bus without X11 $DISPLAY)"},
      {R"("off")",
       "Panel icon: off (turn it on with: tailwick-pet profile set showMenuBarTimer=true)"},
      // The terminal pet's note and an older desktop pet's say nothing of it.
      {nullptr, "(no line starting with Panel icon:)"},
      {R"("somewhere")", "(no line starting with Panel icon:)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    root.write("data/Tailwick/pet.json",
               std::string(R"({"frontEnd": "desktop", "typing": true)") +
                   (c.panelIcon ? std::string(R"(, "panelIcon": )") + c.panelIcon : "") + "}");
    const std::string table = status();
    EXPECT_EQ(lineOf(table, "Panel icon:"), c.line);
    if (c.panelIcon) {
      // Told after the typing reaction.
      EXPECT_LT(table.find("\nTyping reaction: "), table.find("\nPanel icon: "));
    }
  }
}

TEST_F(StatusReport, SaysWhichColoursTheTerminalPetUsesHere) {
  const struct {
    std::optional<std::string> colorterm;
    const char* line;
  } cases[] = {
      {"truecolor", "Terminal colours: 24-bit (COLORTERM=truecolor)"},
      {"24bit", "Terminal colours: 24-bit (COLORTERM=24bit)"},
      {std::nullopt, "Terminal colours: 256 (set COLORTERM=truecolor for 24-bit)"},
      {"yes", "Terminal colours: 256 (set COLORTERM=truecolor for 24-bit)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colorterm.value_or("(unset)"));
    const testing::ScopedEnvironment colorterm{"COLORTERM", c.colorterm};
    const std::string table = report(buildPet());
    EXPECT_EQ(lineOf(table, "Terminal colours:"), c.line);
    // After what is said of the pet, before autostart.
    EXPECT_LT(table.find("\nPet: "), table.find("\nTerminal colours: "));
    EXPECT_LT(table.find("\nTerminal colours: "), table.find("\nAutostart: "));
  }
}

TEST(StatusCommand, ListsTheAgentsOfTheRunningPet) {
  testing::TempDir root;
  const hooks::testing::HomeOverride home(root.path().string());
  const testing::ScopedEnvironment data{"XDG_DATA_HOME", (root.path() / "data").string()};
  const testing::ScopedEnvironment config{"XDG_CONFIG_HOME", (root.path() / "config").string()};
  root.write("data/Tailwick/pet.json", R"({"frontEnd": "terminal", "typing": false})");
  const testing::SocketListener pet((root.path() / "data" / "Tailwick" / "tailwick.sock").string());
  EXPECT_EQ(lineOf(status(), "Agents:"), "(no line starting with Agents:)");

  root.write("data/Tailwick/pet.json", R"({"frontEnd": "terminal", "typing": false, "agents": [
      {"source": "claude-code", "tag": "1", "project": "api", "state": "needs_input",
       "since": "2025-03-05T14:30:00Z"}]})");
  const std::string report = status();
  EXPECT_NE(report.find("\nAgents:\n  Claude Code 1  api  needs input  for "), std::string::npos)
      << report;
}

TEST(StatusCommand, WritesEachAgentWithItsTimeInItsState) {
  const DateTime now{std::chrono::sys_days{std::chrono::year{2025} / 3 / 5} + 14h + 30min};
  const std::vector<AgentPresence> agents = {
      {"claude-code", "1", "api", AgentStateValue::needsInput, now - 125s},
      {"claude-code", "2", "api", AgentStateValue::working, now - 9s},
      {"codex", "", "", AgentStateValue::done, now - 2h - 3min - 50s},
      {"", "", "w\aeb", AgentStateValue::error, now + 5s},
  };
  std::ostringstream out;
  writeAgents(out, agents, now);
  EXPECT_EQ(out.str(),
            "Agents:\n"
            "  Claude Code 1     api  needs input  for 2m 05s\n"
            "  Claude Code 2     api  working      for 9s\n"
            "  OpenAI Codex CLI  -    done         for 2h 03m\n"
            "  Agent             web  error        for 0s\n");

  std::ostringstream none;
  writeAgents(none, {}, now);
  EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace tailwick::app
