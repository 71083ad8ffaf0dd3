// tailwick-pet's command table: help for each command, the version, and unknown words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "commands/command.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

using testing::ScopedEnvironment;
using testing::TempDir;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command in-process in a home of its own, so that nothing a command would do reaches
// the user's files.
class DispatchTest : public ::testing::Test {
 protected:
  Outcome run(const Arguments& arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    CommandStreams streams{in, out, err};
    const int status = dispatch(arguments, streams);
    return {status, out.str(), err.str()};
  }

  // The lines of the whole usage text that show `word`: "  tailwick-pet <word>" alone or
  // followed by a space.
  std::string usageLinesOf(const std::string& word) {
    std::istringstream text(run({"help"}).out);
    const std::string start = "  tailwick-pet " + word;
    std::string lines;
    for (std::string line; std::getline(text, line);) {
      if (line == start || line.starts_with(start + " ")) lines += line + "\n";
    }
    return lines;
  }

  TempDir home_;
  ScopedEnvironment homeVariable_{"HOME", home_.path().string()};
  ScopedEnvironment config_{"XDG_CONFIG_HOME", (home_.path() / "config").string()};
  ScopedEnvironment data_{"XDG_DATA_HOME", (home_.path() / "data").string()};
  ScopedEnvironment state_{"XDG_STATE_HOME", (home_.path() / "state").string()};
};

const char* const kCommandWords[] = {"run",    "demo",      "profile",   "settings", "specs",
                                     "status", "autostart", "reminders", "render",   "card",
                                     "sheet",  "trace",     "help"};

TEST_F(DispatchTest, HelpAfterACommandWordShowsOnlyThatCommandsLinesAndRunsNothing) {
  std::size_t linesShown = 0;
  for (const std::string word : kCommandWords) {
    const std::string lines = usageLinesOf(word);
    ASSERT_FALSE(lines.empty()) << word;
    linesShown += static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
    for (const char* help : {"-h", "--help"}) {
      SCOPED_TRACE(word + " " + help);
      const Outcome outcome = run({word, help});
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.out, "USAGE:\n" + lines);
      EXPECT_EQ(outcome.err, "");
    }
  }
  // Every line of the whole text belongs to one of the words above (title, blank and heading
  // aside).
  const std::string whole = run({"help"}).out;
  EXPECT_EQ(linesShown + 3, static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n')));
  // Nothing was written.
  EXPECT_TRUE(std::filesystem::is_empty(home_.path()));

  EXPECT_EQ(run({"reminders", "--help"}).out,
            "USAGE:\n"
            "  tailwick-pet reminders list | water\n"
            "  tailwick-pet reminders add TITLE [--at HH:MM [--daily|--weekdays] | --in MINUTES]\n"
            "  tailwick-pet reminders done ID | snooze ID MINUTES | delete ID\n");
}

// The whole text, and the line an unknown word gets before it.
std::string unknownWordError(const std::string& word, const std::string& whole) {
  return "tailwick-pet: unknown command '" + word + "'\n" + whole;
}

TEST_F(DispatchTest, HelpFirstShowsTheWholeTextButNotAfterAnUnknownWord) {
  const std::string whole = run({"help"}).out;
  ASSERT_TRUE(whole.starts_with("tailwick-pet \xE2\x80\x94 the Tailwick desktop pet\n\nUSAGE:\n"))
      << whole;
  for (const Arguments& arguments :
       {Arguments{}, {"-h"}, {"--help"}, {"-h", "run"}, {"--help", "--version"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, whole);
    EXPECT_EQ(outcome.err, "");
  }
  for (const std::string word : {"bark", "Help", "-help"}) {
    for (const Arguments& arguments : {Arguments{word}, Arguments{word, "--help"}}) {
      SCOPED_TRACE(::testing::PrintToString(arguments));
      const Outcome outcome = run(arguments);
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(outcome.err, unknownWordError(word, whole));
    }
  }
}

TEST_F(DispatchTest, VersionFirstIsTheProjectsVersion) {
  Outcome outcome = run({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "tailwick-pet " TAILWICK_PROJECT_VERSION "\n");
  EXPECT_EQ(outcome.err, "");

  // Only as the option: "version" is no command.
  outcome = run({"version"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, unknownWordError("version", run({"help"}).out));
}

}  // namespace
}  // namespace tailwick::app
