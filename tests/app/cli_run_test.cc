#include "desktop/cli_run.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>

#include "runtime/event_manager.h"

namespace tailwick::app {
namespace {

using namespace std::chrono_literals;

// Runs GLib's default loop until `done` holds or a generous time has passed; a time-out source
// wakes it now and then so the limit is kept.
template <typename Done>
bool iterateUntil(Done done) {
  const guint wake = g_timeout_add(
      200, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  const auto limit = Clock::now() + 30s;
  while (!done() && Clock::now() < limit) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(wake);
  return done();
}

TEST(CLIRun, GivesTheStatusAndWhatTheCommandSaid) {
  const struct {
    std::vector<std::string> arguments;
    bool succeeded;
    std::string said;
  } cases[] = {
      {{"--version"}, true, "tailwick-cli " TAILWICK_PROJECT_VERSION},
      // The error stream comes with the output.
      {{"install-hooks", "nosuchtool"}, false, "tailwick-cli: unknown target 'nosuchtool'"},
  };
  for (const auto& c : cases) {
    std::optional<CLIOutcome> outcome;
    auto run = CLIRun::start(TAILWICK_CLI_PATH, c.arguments,
                             [&](const CLIOutcome& finished) { outcome = finished; });
    ASSERT_TRUE(run.ok()) << run.description();
    ASSERT_TRUE(iterateUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->succeeded, c.succeeded) << c.arguments[0];
    EXPECT_EQ(outcome->said, c.said);
  }
}

TEST(CLIRun, SaysWhyACommandDoesNotStart) {
  auto run = CLIRun::start("/nonexistent/tailwick-cli", {"--version"}, [](const CLIOutcome&) {
    ADD_FAILURE() << "a command that never started finished";
  });
  ASSERT_FALSE(run.ok());
  EXPECT_NE(run.description().find("/nonexistent/tailwick-cli"), std::string::npos)
      << run.description();
}

TEST(CLIRun, ARunLetGoNeverCallsBack) {
  bool called = false;
  bool other = false;
  auto run =
      CLIRun::start(TAILWICK_CLI_PATH, {"--version"}, [&](const CLIOutcome&) { called = true; });
  ASSERT_TRUE(run.ok());
  run->reset();
  // A second run, started after, is seen through: the first had every chance to call.
  auto witness =
      CLIRun::start(TAILWICK_CLI_PATH, {"--version"}, [&](const CLIOutcome&) { other = true; });
  ASSERT_TRUE(witness.ok());
  ASSERT_TRUE(iterateUntil([&] { return other; }));
  EXPECT_FALSE(called);
}

TEST(CLIRun, TheCallbackMayLetGoOfItsOwnRun) {
  std::unique_ptr<CLIRun> held;
  std::optional<CLIOutcome> outcome;
  auto run = CLIRun::start(TAILWICK_CLI_PATH, {"--version"}, [&](const CLIOutcome& finished) {
    held.reset();
    outcome = finished;
  });
  ASSERT_TRUE(run.ok());
  held = std::move(*run);
  ASSERT_TRUE(iterateUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(held, nullptr);
  EXPECT_TRUE(outcome->succeeded);
}

}  // namespace
}  // namespace tailwick::app
