/*
 * Checks how a set of tools is stored as JSON under the state folder and read back.
 * writeAnnouncedTools and readAnnouncedTools are run as a pair, with the exact bytes compared in
 * between, so the layout is pinned as well as the round trip. A malformed file is an error with a
 * reason from readAnnouncedTools, while takeAnnouncedTools turns it into an empty set plus a
 * problem text and renames the file. Tests that touch the disk work in a temporary folder of their
 * own.
 */
#include "runtime/announced_tools_file.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using T = hooks::AICodingTool;

TEST(AnnouncedToolsFile, LivesInTheStateFolder) {
  const testing::ScopedEnvironment state("XDG_STATE_HOME", "/tmp/state-home");
  EXPECT_EQ(defaultAnnouncedToolsPath(), "/tmp/state-home/Tailwick/announced-tools.json");
  // With XDG_STATE_HOME unset the path falls back to .local/state under HOME, so HOME is set too,
  // or the expected path would depend on the machine.
  const testing::ScopedEnvironment relative("XDG_STATE_HOME", std::nullopt);
  const testing::ScopedEnvironment home("HOME", "/home/rex");
  EXPECT_EQ(defaultAnnouncedToolsPath(), "/home/rex/.local/state/Tailwick/announced-tools.json");
}

TEST(AnnouncedToolsFile, WritesAndReadsTheTools) {
  testing::TempDir root;
  const fs::path path = root.path() / "state" / "Tailwick" / "announced-tools.json";
  ASSERT_EQ(readAnnouncedTools(path).value(), AnnouncedTools{});
  // Nothing has made the two parent folders yet, so the write has to create them.
  ASSERT_TRUE(writeAnnouncedTools(path, {T::kiro, T::codexCLI, T::claudeCode}).ok());
  // By identifier: "claude", "codex", "kiro".
  EXPECT_EQ(testing::readFile(path),
            "{\n  \"announced\" : [\n    \"claude\",\n    \"codex\",\n    \"kiro\"\n  ]\n}\n");
  EXPECT_EQ(readAnnouncedTools(path).value(),
            (AnnouncedTools{T::kiro, T::codexCLI, T::claudeCode}));
  // An empty set is written as an empty array; the file stays and still has its key.
  ASSERT_TRUE(writeAnnouncedTools(path, {}).ok());
  EXPECT_EQ(testing::readFile(path), "{\n  \"announced\" : []\n}\n");
  EXPECT_EQ(readAnnouncedTools(path).value(), AnnouncedTools{});
}

TEST(AnnouncedToolsFile, PassesOverToolsThisVersionDoesNotKnow) {
  testing::TempDir root;
  const fs::path path = root.write("announced-tools.json",
                                   R"({"announced": ["codex", "tomorrows-tool"], "more": 1})");
  // Neither the unknown identifier nor the extra key is an error, and the known tool beside them
  // is kept.
  EXPECT_EQ(readAnnouncedTools(path).value(), AnnouncedTools{T::codexCLI});
}

TEST(AnnouncedToolsFile, SaysWhatIsWrongWithABadFile) {
  testing::TempDir root;
  const struct {
    std::string contents;
    std::string reason;
  } cases[] = {
      {"{}", "No value associated with key \"announced\"."},
      {R"({"announced": "codex"})",
       "Expected Array value for key \"announced\" but found a string instead."},
      {R"({"announced": ["codex", 7]})",
       "Expected String value for key \"announced[1]\" but found a number instead."},
      {"[\"codex\"]", "The given data was not a JSON object."},
  };
  for (const auto& c : cases) {
    const fs::path path = root.write("announced-tools.json", c.contents);
    const Result<AnnouncedTools> read = readAnnouncedTools(path);
    // Stops here on success, since a description is only of use for a failed read.
    ASSERT_FALSE(read.ok()) << c.contents;
    EXPECT_EQ(read.description(), path.string() + ": " + c.reason);
  }
}

TEST(AnnouncedToolsFile, ABadFileIsMovedAsideAndCountsAsNone) {
  testing::TempDir root;
  const fs::path path = root.write("announced-tools.json", "{\"announced\": [");
  const AnnouncedToolsRead read = takeAnnouncedTools(path);
  EXPECT_TRUE(read.tools.empty());
  ASSERT_TRUE(read.problem);
  EXPECT_FALSE(fs::exists(path));
  std::vector<fs::path> aside;
  // The end of the new name is not fixed here, so the moved file is found by listing the folder,
  // which must hold nothing else.
  for (const fs::directory_entry& entry : fs::directory_iterator(root.path())) {
    aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(aside[0].filename().string().starts_with("announced-tools.json.invalid-"));
  EXPECT_EQ(testing::readFile(aside[0]), "{\"announced\": [");
  EXPECT_TRUE(read.problem->starts_with(path.string() + ": "));
  EXPECT_TRUE(read.problem->ends_with(" (moved aside to " + aside[0].string() + ")"))
      << *read.problem;

  // A good file, or none, reads without a word.
  EXPECT_EQ(takeAnnouncedTools(path).problem, std::nullopt);
  // The move left the original name free, so a fresh file can be written there and read normally.
  ASSERT_TRUE(writeAnnouncedTools(path, {T::grok}).ok());
  const AnnouncedToolsRead good = takeAnnouncedTools(path);
  EXPECT_EQ(good.tools, AnnouncedTools{T::grok});
  EXPECT_EQ(good.problem, std::nullopt);
}

}  // namespace
}  // namespace tailwick::app
