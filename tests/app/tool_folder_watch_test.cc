#include "runtime/tool_folder_watch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Watched = std::map<fs::path, std::set<std::string>>;

// A watch over a scratch home for three tools' places: one a folder right in home, one nested
// two folders deep, one a file in a folder.
struct WatchedHome {
  testing::TempDir root;
  fs::path home = root.path() / "home";
  EventManager events;
  int changes = 0;
  std::unique_ptr<ToolFolderWatch> watch;

  WatchedHome() {
    fs::create_directories(home);
    auto started = ToolFolderWatch::start(events, home,
                                          {".codex", ".codeium/windsurf", ".gemini/settings.json"},
                                          [this] { ++changes; });
    EXPECT_TRUE(started.ok()) << started.description();
    if (started.ok()) watch = std::move(*started);
  }

  // Handles what the kernel has queued so far. It queues an event before the call that caused
  // it returns, so nothing made before this call is missed.
  void handleQueued() { events.handleNextEvents(Clock::now()); }
  // Handles events until `changes` reaches `count`, for at most a generous while.
  void waitForChanges(int count) {
    const auto deadline = Clock::now() + 20s;
    while (changes < count && Clock::now() < deadline) {
      events.handleNextEvents(Clock::now() + 100ms);
    }
  }
  void touch(const fs::path& relative) const { std::ofstream(home / relative) << "x"; }
  Watched homeOnly() const { return {{home, {".codeium", ".codex", ".gemini"}}}; }
};

TEST(ToolFolderWatch, WatchesHomeForTheFirstNameOfEachPlace) {
  WatchedHome scratch;
  ASSERT_TRUE(scratch.watch);
  EXPECT_EQ(scratch.watch->watched(), scratch.homeOnly());
  EXPECT_EQ(scratch.events.watchedDescriptors().size(), 1u);
}

TEST(ToolFolderWatch, SeesAToolFolderMadeInHome) {
  WatchedHome scratch;
  ASSERT_TRUE(scratch.watch);
  fs::create_directory(scratch.home / ".codex");
  scratch.waitForChanges(1);
  EXPECT_EQ(scratch.changes, 1);
  // The folder itself is not watched: what happens inside it is the tool's own business.
  EXPECT_EQ(scratch.watch->watched(), scratch.homeOnly());
}

TEST(ToolFolderWatch, FollowsANestedPlaceFolderByFolder) {
  WatchedHome scratch;
  ASSERT_TRUE(scratch.watch);
  fs::create_directory(scratch.home / ".codeium");
  scratch.waitForChanges(1);
  ASSERT_EQ(scratch.changes, 1);
  Watched expected = scratch.homeOnly();
  expected[scratch.home / ".codeium"] = {"windsurf"};
  EXPECT_EQ(scratch.watch->watched(), expected);

  // Something else in ~/.codeium is not Windsurf.
  fs::create_directory(scratch.home / ".codeium" / "other");
  scratch.handleQueued();
  EXPECT_EQ(scratch.changes, 1);

  fs::create_directory(scratch.home / ".codeium" / "windsurf");
  scratch.waitForChanges(2);
  EXPECT_EQ(scratch.changes, 2);

  // A file, not a folder, in a folder made first.
  fs::create_directory(scratch.home / ".gemini");
  scratch.waitForChanges(3);
  scratch.touch(".gemini/settings.json");
  scratch.waitForChanges(4);
  EXPECT_EQ(scratch.changes, 4);
  expected[scratch.home / ".gemini"] = {"settings.json"};
  EXPECT_EQ(scratch.watch->watched(), expected);
}

TEST(ToolFolderWatch, PassesOverOtherNames) {
  WatchedHome scratch;
  ASSERT_TRUE(scratch.watch);
  fs::create_directory(scratch.home / ".codex");
  scratch.waitForChanges(1);
  ASSERT_EQ(scratch.changes, 1);

  // A busy home: other folders and files made, written, renamed and removed, names that start
  // like a tool's, and the tool's own files inside its folder.
  fs::create_directory(scratch.home / ".cache");
  fs::create_directory(scratch.home / ".codex-old");
  scratch.touch(".bash_history");
  scratch.touch(".codexrc");
  fs::rename(scratch.home / ".codexrc", scratch.home / ".codexrc2");
  fs::remove(scratch.home / ".codexrc2");
  scratch.touch(".codex/config.toml");
  scratch.touch(".codex/history.jsonl");
  fs::create_directory(scratch.home / ".codex" / "sessions");
  scratch.handleQueued();
  EXPECT_EQ(scratch.changes, 1);
}

TEST(ToolFolderWatch, SurvivesFoldersRemovedAndMadeAgain) {
  WatchedHome scratch;
  ASSERT_TRUE(scratch.watch);
  fs::create_directories(scratch.home / ".codeium" / "windsurf");
  scratch.waitForChanges(1);
  int seen = scratch.changes;

  fs::remove_all(scratch.home / ".codeium");
  scratch.waitForChanges(seen + 1);
  ASSERT_GT(scratch.changes, seen);
  EXPECT_EQ(scratch.watch->watched(), scratch.homeOnly());

  // Made again, step by step, then taken away by a rename and put back the same way.
  seen = scratch.changes;
  fs::create_directory(scratch.home / ".codeium");
  scratch.waitForChanges(seen + 1);
  seen = scratch.changes;
  fs::create_directory(scratch.home / ".codeium" / "windsurf");
  scratch.waitForChanges(seen + 1);
  EXPECT_EQ(scratch.changes, seen + 1);

  seen = scratch.changes;
  fs::rename(scratch.home / ".codeium", scratch.home / "codeium-away");
  scratch.waitForChanges(seen + 1);
  EXPECT_EQ(scratch.watch->watched(), scratch.homeOnly());
  seen = scratch.changes;
  fs::rename(scratch.home / "codeium-away", scratch.home / ".codeium");
  scratch.waitForChanges(seen + 1);
  Watched expected = scratch.homeOnly();
  expected[scratch.home / ".codeium"] = {"windsurf"};
  EXPECT_EQ(scratch.watch->watched(), expected);

  // The folder that came back is watched, not the one that went.
  seen = scratch.changes;
  fs::remove(scratch.home / ".codeium" / "windsurf");
  scratch.waitForChanges(seen + 1);
  EXPECT_EQ(scratch.changes, seen + 1);
}

TEST(ToolFolderWatch, GoesQuietWhenDestroyed) {
  WatchedHome scratch;
  ASSERT_TRUE(scratch.watch);
  scratch.watch.reset();
  EXPECT_TRUE(scratch.events.watchedDescriptors().empty());
  fs::create_directory(scratch.home / ".codex");
  scratch.handleQueued();
  EXPECT_EQ(scratch.changes, 0);
}

}  // namespace
}  // namespace tailwick::app
