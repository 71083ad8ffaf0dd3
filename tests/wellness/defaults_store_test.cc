#include "tailwick/wellness/defaults_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace tailwick {
namespace {

using testing::readFile;
using testing::ScopedEnvironment;
using testing::TempDir;

TEST(DefaultsStore, FindsTheStandardFileAndEachUsableSuite) {
  TempDir dir;
  const std::filesystem::path config = dir.path() / "config";
  ScopedEnvironment configHome("XDG_CONFIG_HOME", config.string());
  const std::filesystem::path folder = config / "Tailwick";
  const struct {
    const char* name;
    std::optional<std::string> suite;
    std::filesystem::path file;
  } cases[] = {
      {"no suite", std::nullopt, folder / "defaults.json"},
      {"a suite", "work", folder / "defaults.work.json"},
      {"a suite with dots", "app.tailwick.tests", folder / "defaults.app.tailwick.tests.json"},
      {"an empty name", "", folder / "defaults.json"},
      {"a slash", "../elsewhere", folder / "defaults.json"},
      {"a leading dot", ".hidden", folder / "defaults.json"},
      {"a NUL", std::string("a\0b", 3), folder / "defaults.json"},
      {"too long for a file name", std::string(250, 's'), folder / "defaults.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DefaultsStore::open(c.suite).file(), c.file);
  }
}

TEST(DefaultsStore, FallsBackToDotConfigForARelativeOrMissingConfigHome) {
  TempDir dir;
  ScopedEnvironment home("HOME", dir.path().string());
  for (const std::optional<std::string>& configHome :
       {std::optional<std::string>("relative/config"), std::optional<std::string>()}) {
    SCOPED_TRACE(configHome.value_or("unset"));
    ScopedEnvironment variable("XDG_CONFIG_HOME", configHome);
    EXPECT_EQ(DefaultsStore::standardFile(), dir.path() / ".config" / "Tailwick" / "defaults.json");
  }
}

TEST(DefaultsStore, MergesNewValuesIntoTheFileAndKeepsTheRest) {
  TempDir dir;
  const DefaultsStore store(dir.path() / "Tailwick" / "defaults.json");
  ASSERT_TRUE(store.values().ok());
  EXPECT_EQ(*store.values(), Json::object());

  ASSERT_TRUE(store.set({{"tailwick.treatsDate", "2025-03-05"}, {"other", true}}).ok());
  ASSERT_TRUE(store.set({{"tailwick.treatsToday", 3}}).ok());
  EXPECT_EQ(readFile(store.file()),
            "{\n"
            "  \"other\" : true,\n"
            "  \"tailwick.treatsDate\" : \"2025-03-05\",\n"
            "  \"tailwick.treatsToday\" : 3\n"
            "}\n");
  EXPECT_EQ(integerValue(*store.values(), "tailwick.treatsToday"), 3);
}

TEST(DefaultsStore, LeavesAFileThatIsNotAJSONObjectAsItIs) {
  const struct {
    const char* name;
    const char* contents;
    std::string why;
  } cases[] = {
      {"an array", "[1, 2]", "The given data was not a JSON object."},
      {"cut short", "{\"a\": ",
       "parse error at line 1, column 7: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const DefaultsStore store(dir.write("defaults.json", c.contents));
    const std::string expected = "Cannot read " + store.file().string() + ": " + c.why;
    ASSERT_FALSE(store.values().ok());
    EXPECT_EQ(store.values().description(), expected);
    const Status written = store.set({{"tailwick.treatsToday", 1}});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.description(), expected);
    EXPECT_EQ(readFile(store.file()), c.contents);
  }
}

TEST(DefaultsStore, CurrentValuesReadTheFileAgainOnlyWhenItChanged) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "defaults.json";
  DefaultsStore store(file);
  const DefaultsStore other(file);  // another process's writes
  const auto writeInPlace = [&](const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
  };
  const struct {
    const char* step;
    std::function<void()> change;
    Json values;
    std::int64_t reads;
  } steps[] = {
      {"no file", [] {}, Json::object(), 1},
      {"still none", [] {}, Json::object(), 1},
      {"written", [&] { writeInPlace(R"({"a": 1})"); }, {{"a", 1}}, 2},
      {"unchanged", [] {}, {{"a", 1}}, 2},
      {"unchanged again", [] {}, {{"a", 1}}, 2},
      {"longer", [&] { writeInPlace(R"({"a": 10})"); }, {{"a", 10}}, 3},
      {"replaced by another store",
       [&] {
         ASSERT_TRUE(other.set({{"a", 20}}).ok());
       },
       {{"a", 20}},
       4},
      {"unchanged after the write", [] {}, {{"a", 20}}, 4},
      {"same size, another time",
       [&] {
         const auto before = std::filesystem::last_write_time(file);
         std::string text = readFile(file);
         text.replace(text.find("20"), 2, "30");
         writeInPlace(text);
         std::filesystem::last_write_time(file, before + std::chrono::seconds(5));
       },
       {{"a", 30}},
       5},
      {"removed", [&] { std::filesystem::remove(file); }, Json::object(), 6},
      {"still removed", [] {}, Json::object(), 6},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    step.change();
    const Result<Json> values = store.currentValues();
    ASSERT_TRUE(values.ok()) << values.description();
    EXPECT_EQ(*values, step.values);
    EXPECT_EQ(store.fileReads(), step.reads);
  }
}

TEST(DefaultsStore, CurrentValuesKeepAFailedReadUntilTheFileChanges) {
  TempDir dir;
  DefaultsStore store(dir.write("defaults.json", "[1]"));
  EXPECT_EQ(store.currentValues().description(),
            "Cannot read " + store.file().string() + ": The given data was not a JSON object.");
  EXPECT_FALSE(store.currentValues().ok());
  EXPECT_EQ(store.fileReads(), 1);
  dir.write("defaults.json", R"({"b": 2})");
  ASSERT_TRUE(store.currentValues().ok());
  EXPECT_EQ(*store.currentValues(), (Json{{"b", 2}}));
  EXPECT_EQ(store.fileReads(), 2);
}

TEST(IntegerValue, TakesOnlyWholeNumbers) {
  const Json values = {{"whole", 4}, {"integral double", 4.0}, {"fraction", 4.5}, {"text", "4"}};
  const struct {
    const char* key;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"whole", 4},           {"integral double", 4},    {"fraction", std::nullopt},
      {"text", std::nullopt}, {"missing", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(integerValue(values, c.key), c.value);
  }
}

}  // namespace
}  // namespace tailwick
