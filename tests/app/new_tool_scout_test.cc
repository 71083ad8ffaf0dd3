#include "runtime/new_tool_scout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/pet_runtime.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/install_dispatch.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using hooks::AICodingTool;
using T = AICodingTool;
using Tools = std::vector<AICodingTool>;

// A scratch home and system root, the state folder beside them, and what a scout on them says.
struct ScratchMachine {
  testing::TempDir root;
  hooks::ProbeRoots roots{root.path() / "home", root.path() / "system"};
  fs::path remembered = root.path() / "state" / "Tailwick" / "announced-tools.json";
  EventManager events;
  std::vector<std::string> said;
  std::vector<std::string> told;

  ScratchMachine() {
    fs::create_directories(roots.home);
    fs::create_directories(roots.system);
  }

  // A scout as a pet starting now would make it; on unless told otherwise.
  std::unique_ptr<NewToolScout> scout(bool enabled = true) {
    auto scout = std::make_unique<NewToolScout>(
        events, NewToolScout::Options{roots, remembered},
        [this](const std::string& text) { said.push_back(text); },
        [this](const std::string& text) { told.push_back(text); });
    scout->setEnabled(enabled);
    return scout;
  }

  fs::path codexConfig() const { return roots.home / ".codex" / "config.toml"; }
  void hookCodex() const {
    const auto installed = hooks::install(T::codexCLI, TAILWICK_CLI_PATH, codexConfig());
    ASSERT_TRUE(installed.ok()) << installed.description();
  }
  void unhookCodex() const {
    const auto removed = hooks::uninstall(T::codexCLI, codexConfig());
    ASSERT_TRUE(removed.ok()) << removed.description();
  }
  // Handles what the kernel has queued so far (it queues a folder's event before the call that
  // made it returns).
  void handleQueued() { events.handleNextEvents(Clock::now()); }
  // Handles events until the scout has said `count` things, for at most a generous while.
  void waitForSaid(std::size_t count) {
    const auto deadline = Clock::now() + 20s;
    while (said.size() < count && Clock::now() < deadline) {
      events.handleNextEvents(Clock::now() + 100ms);
    }
  }
  std::string rememberedText() const { return testing::readFile(remembered); }
};

TEST(NewToolScout, SightsThroughTheHookBridge) {
  ScratchMachine machine;
  EXPECT_EQ(sightTool(T::codexCLI, machine.roots).detected, false);
  fs::create_directories(machine.roots.home / ".codex");
  ToolSighting found = sightTool(T::codexCLI, machine.roots);
  EXPECT_TRUE(found.detected);
  EXPECT_FALSE(found.installed);
  machine.hookCodex();
  EXPECT_TRUE(sightTool(T::codexCLI, machine.roots).installed);
}

TEST(NewToolScout, AnnouncesAToolFoundAtStartOnceAcrossRestarts) {
  ScratchMachine machine;
  fs::create_directories(machine.roots.home / ".codex");
  {
    auto scout = machine.scout();
    EXPECT_EQ(machine.said, std::vector<std::string>{"Found Codex \u2014 wire it from the menu"});
    EXPECT_EQ(scout->offeredTools(), Tools{T::codexCLI});
    EXPECT_EQ(machine.rememberedText(), "{\n  \"announced\" : [\n    \"codex\"\n  ]\n}\n");
  }
  auto restarted = machine.scout();
  EXPECT_EQ(machine.said.size(), 1u);
  EXPECT_EQ(restarted->offeredTools(), Tools{T::codexCLI});
  EXPECT_TRUE(machine.told.empty());
}

TEST(NewToolScout, AnnouncesToolsFoundTogetherInOneBubble) {
  ScratchMachine machine;
  fs::create_directories(machine.roots.home / ".cursor");
  fs::create_directories(machine.roots.home / ".kiro");
  auto scout = machine.scout();
  EXPECT_EQ(machine.said,
            std::vector<std::string>{"Found Cursor and Kiro \u2014 wire them from the menu"});
  EXPECT_EQ(scout->offeredTools(), (Tools{T::cursor, T::kiro}));
}

TEST(NewToolScout, AnnouncesAFolderThatAppearsWhileItRuns) {
  ScratchMachine machine;
  auto scout = machine.scout();
  EXPECT_TRUE(machine.said.empty());
  EXPECT_TRUE(scout->offeredTools().empty());

  fs::create_directories(machine.roots.home / ".codex");
  machine.waitForSaid(1);
  EXPECT_EQ(machine.said, std::vector<std::string>{"Found Codex \u2014 wire it from the menu"});

  // The tool's own files, and other names in home, say nothing more.
  std::ofstream(machine.roots.home / ".codex" / "history.jsonl") << "{}";
  fs::create_directories(machine.roots.home / ".codex" / "sessions");
  std::ofstream(machine.roots.home / ".bash_history") << "ls";
  machine.handleQueued();
  EXPECT_EQ(machine.said.size(), 1u);

  // A nested one, step by step.
  fs::create_directories(machine.roots.home / ".codeium");
  machine.handleQueued();
  EXPECT_EQ(machine.said.size(), 1u);
  fs::create_directories(machine.roots.home / ".codeium" / "windsurf");
  machine.waitForSaid(2);
  ASSERT_EQ(machine.said.size(), 2u);
  EXPECT_EQ(machine.said[1], "Found Windsurf \u2014 wire it from the menu");
  EXPECT_EQ(scout->offeredTools(), (Tools{T::windsurf, T::codexCLI}));
}

TEST(NewToolScout, NeverAnnouncesAToolHookedAtTheFirstStart) {
  ScratchMachine machine;
  machine.hookCodex();
  auto scout = machine.scout();
  EXPECT_TRUE(machine.said.empty());
  EXPECT_TRUE(scout->offeredTools().empty());
  // Nothing to remember, so nothing written.
  EXPECT_FALSE(fs::exists(machine.remembered));
}

TEST(NewToolScout, AnnouncesAgainWhenHooksSeenInstalledAreRemoved) {
  ScratchMachine machine;
  fs::create_directories(machine.roots.home / ".codex");
  auto scout = machine.scout();
  ASSERT_EQ(machine.said.size(), 1u);

  // Wired (as the menu's entry does): the next look forgets the tool and stops offering it.
  machine.hookCodex();
  EXPECT_TRUE(scout->offeredTools().empty());
  EXPECT_EQ(machine.rememberedText(), "{\n  \"announced\" : []\n}\n");

  // Unwired while the pet runs: offered again at once, told at the next start.
  machine.unhookCodex();
  EXPECT_EQ(scout->offeredTools(), Tools{T::codexCLI});
  EXPECT_EQ(machine.said.size(), 1u);
  scout.reset();
  auto restarted = machine.scout();
  ASSERT_EQ(machine.said.size(), 2u);
  EXPECT_EQ(machine.said[1], "Found Codex \u2014 wire it from the menu");
}

TEST(NewToolScout, OffWatchesNothingAndSaysNothing) {
  ScratchMachine machine;
  fs::create_directories(machine.roots.home / ".cursor");
  auto scout = machine.scout(false);
  EXPECT_EQ(scout->watch(), nullptr);
  EXPECT_TRUE(machine.events.watchedDescriptors().empty());
  fs::create_directories(machine.roots.home / ".codex");
  machine.handleQueued();
  EXPECT_TRUE(machine.said.empty());
  EXPECT_TRUE(scout->offeredTools().empty());
  EXPECT_FALSE(fs::exists(machine.remembered));

  // Turned on, as from the profile: it looks at once.
  scout->setEnabled(true);
  EXPECT_NE(scout->watch(), nullptr);
  EXPECT_EQ(machine.said,
            std::vector<std::string>{"Found Cursor and Codex \u2014 wire them from the menu"});
  // And off again: the watch and the entries go.
  scout->setEnabled(false);
  EXPECT_EQ(scout->watch(), nullptr);
  EXPECT_TRUE(machine.events.watchedDescriptors().empty());
  EXPECT_TRUE(scout->offeredTools().empty());
  fs::create_directories(machine.roots.home / ".kiro");
  machine.handleQueued();
  EXPECT_EQ(machine.said.size(), 1u);
}

TEST(NewToolScout, GoesOnFromARememberedFileThatDoesNotRead) {
  ScratchMachine machine;
  fs::create_directories(machine.remembered.parent_path());
  std::ofstream(machine.remembered) << "not json";
  fs::create_directories(machine.roots.home / ".codex");
  auto scout = machine.scout();
  ASSERT_EQ(machine.told.size(), 1u);
  EXPECT_TRUE(machine.told[0].starts_with(machine.remembered.string() + ": ")) << machine.told[0];
  EXPECT_NE(machine.told[0].find(" (moved aside to "), std::string::npos) << machine.told[0];
  // Taken as nothing announced: the tool is told, and a good file written in its place.
  EXPECT_EQ(machine.said.size(), 1u);
  EXPECT_EQ(machine.rememberedText(), "{\n  \"announced\" : [\n    \"codex\"\n  ]\n}\n");
}

TEST(NewToolScout, TellsWhenItCannotRemember) {
  ScratchMachine machine;
  // The state folder is a file.
  fs::create_directories(machine.root.path() / "state");
  std::ofstream(machine.remembered.parent_path()) << "in the way";
  fs::create_directories(machine.roots.home / ".codex");
  auto scout = machine.scout();
  EXPECT_EQ(machine.said.size(), 1u);
  EXPECT_EQ(machine.told.size(), 1u);
}

TEST(NewToolScout, SpeaksThroughThePetAndFollowsItsProfile) {
  ScratchMachine machine;
  const fs::path files = machine.root.path() / "pet";
  const fs::path profile = files / "config" / "profile.json";
  fs::create_directories(profile.parent_path());
  std::ofstream(profile) << "{}";
  const testing::ScopedEnvironment config("XDG_CONFIG_HOME", (files / "config").string());
  RuntimeOptions options;
  options.specDirectory = TAILWICK_REPOSITORY_SPEC_DIR;
  options.socketPath = files / "data" / "tailwick.sock";
  options.profilePath = profile;
  options.remindersPath = files / "data" / "reminders.json";
  options.statsPath = files / "stats.json";
  Clock::time_point now = Clock::now();
  DateTime wall = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  auto started = PetRuntime::start(machine.events, options, now, wall);
  ASSERT_TRUE(started.ok()) << started.description();
  PetRuntime& runtime = **started;
  EXPECT_EQ(runtime.toolScout(), nullptr);

  fs::create_directories(machine.roots.home / ".codex");
  runtime.scoutNewTools(machine.events, {machine.roots, machine.remembered});
  ASSERT_NE(runtime.toolScout(), nullptr);
  EXPECT_TRUE(runtime.toolScout()->enabled());
  const PetFrame frame = runtime.frame(now, wall);
  ASSERT_TRUE(frame.bubble);
  EXPECT_EQ(frame.bubble->visible, "Found Codex \u2014 wire it from the menu");
  EXPECT_EQ(runtime.stats().reactions,
            std::vector<std::string>{"Found Codex \u2014 wire it from the menu"});

  // Turned off in the profile: picked up at the next look at the file, a second on.
  std::ofstream(profile) << R"({"enableAutoDetectAI": false})";
  now += 2s;
  wall += 2s;
  runtime.frame(now, wall);
  EXPECT_FALSE(runtime.toolScout()->enabled());
  EXPECT_EQ(runtime.toolScout()->watch(), nullptr);
  EXPECT_TRUE(runtime.toolScout()->offeredTools().empty());
}

}  // namespace
}  // namespace tailwick::app
