#include "desktop/window_position_file.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

TEST(WindowPositionFile, LivesInTheStateFolder) {
  const testing::ScopedEnvironment state("XDG_STATE_HOME", "/tmp/state-home");
  EXPECT_EQ(defaultWindowPositionPath(), "/tmp/state-home/Tailwick/window.json");
  const testing::ScopedEnvironment relative("XDG_STATE_HOME", "relative/state");
  const testing::ScopedEnvironment home("HOME", "/home/rex");
  EXPECT_EQ(defaultWindowPositionPath(), "/home/rex/.local/state/Tailwick/window.json");
}

TEST(WindowPositionFile, WritesAndReadsTheFeet) {
  testing::TempDir root;
  const auto path = root.path() / "state" / "Tailwick" / "window.json";
  ASSERT_EQ(readWindowPosition(path).value(), std::nullopt);
  ASSERT_TRUE(writeWindowPosition(path, {1800, -40}).ok());
  EXPECT_EQ(testing::readFile(path), "{\n  \"bottomY\" : -40,\n  \"centerX\" : 1800\n}\n");
  EXPECT_EQ(readWindowPosition(path).value(), (Point{1800, -40}));
  ASSERT_TRUE(writeWindowPosition(path, {3, 4}).ok());
  EXPECT_EQ(readWindowPosition(path).value(), (Point{3, 4}));
}

TEST(WindowPositionFile, SaysWhatIsWrongWithABadFile) {
  testing::TempDir root;
  struct Case {
    std::string contents;
    std::string reason;
  };
  const Case cases[] = {
      {R"({"centerX": 10})", "No value associated with key \"bottomY\"."},
      {R"({"centerX": 10, "bottomY": "low"})",
       "Expected Int value for key \"bottomY\" but found a string instead."},
      {R"({"centerX": 10.5, "bottomY": 3})",
       "Parsed JSON number <10.5> for key \"centerX\" does not fit in Int."},
      {R"({"centerX": 10, "bottomY": 3000000000})",
       "The value 3000000000 for key \"bottomY\" is not a position on a desktop."},
      {"[1, 2]", "The given data was not a JSON object."},
  };
  for (const Case& c : cases) {
    const auto path = root.write("window.json", c.contents);
    const auto read = readWindowPosition(path);
    ASSERT_FALSE(read.ok()) << c.contents;
    EXPECT_EQ(read.description(), path.string() + ": " + c.reason);
  }
}

}  // namespace
}  // namespace tailwick::app
