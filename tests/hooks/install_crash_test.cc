// A user's settings survive install-hooks being killed at any moment: after every SIGKILL the
// file holds either the old content or the new, in full, never a mix or nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "support/pet_sandbox.h"
#include "tailwick/json/json.h"

extern char** environ;

namespace tailwick::testing {
namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRuns = 60;  // every start of a sanitized binary costs far more
#else
constexpr int kRuns = 300;
#endif

// About a megabyte of settings: long permission lists and many foreign hooks, written on one
// line so that the installed form differs from it in every byte.
std::string largeSettings() {
  Json settings = Json::object();
  Json allow = Json::array();
  for (int i = 0; i < 12000; ++i)
    allow.push_back("Bash(./scripts/task-" + std::to_string(i) + " *)");
  settings["permissions"]["allow"] = std::move(allow);
  Json preToolUse = Json::array();
  for (int i = 0; i < 3000; ++i) {
    Json handler = Json::object();
    handler["type"] = "command";
    handler["command"] = "~/.claude/hooks/check-" + std::to_string(i) + ".sh";
    Json group = Json::object();
    group["matcher"] = "Bash";
    group["hooks"] = Json::array({std::move(handler)});
    preToolUse.push_back(std::move(group));
  }
  settings["hooks"]["PreToolUse"] = std::move(preToolUse);
  settings["model"] = "opus";
  return *json::formatCompact(settings) + "\n";
}

// Starts tailwick-cli in the sandbox without waiting for it; its output goes nowhere.
pid_t startInstall(const PetSandbox& sandbox) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable = *entry;
    if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_DATA_HOME=")) {
      variables.emplace_back(variable);
    }
  }
  for (const auto& [name, value] : sandbox.environment()) variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  std::string program = TAILWICK_CLI_PATH;
  std::string command = "install-hooks", target = "claude";
  char* argv[] = {program.data(), command.data(), target.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failure = ::posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(failure, 0);
  return failure == 0 ? child : -1;
}

int waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(InstallHooksCrash, LeavesTheOldOrTheNewFileWhenKilledAtAnyMoment) {
  PetSandbox sandbox;
  const std::string original = largeSettings();
  const auto settings = sandbox.root().write("home/.claude/settings.json", original);

  // One undisturbed run gives the new content and how long a run takes here and now.
  Clock::duration longest{};
  for (int i = 0; i < 3; ++i) {
    sandbox.root().write("home/.claude/settings.json", original);
    const auto start = Clock::now();
    const pid_t child = startInstall(sandbox);
    ASSERT_GT(child, 0);
    const int status = waitFor(child);
    longest = std::max(longest, Clock::now() - start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string installed = readFile(settings);
  ASSERT_NE(installed, original);
  ASSERT_TRUE(json::parse(installed).ok());

  // Kill moments spread over the whole run and a little beyond.
  const auto seed = std::random_device{}();
  std::mt19937 random(seed);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(longest) * 3 / 2;
  std::uniform_int_distribution<long> delay(0, span.count());
  int old = 0, replaced = 0;
  for (int run = 0; run < kRuns; ++run) {
    sandbox.root().write("home/.claude/settings.json", original);
    const long microseconds = delay(random);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) +
                 ", killed after " + std::to_string(microseconds) + " us");
    const pid_t child = startInstall(sandbox);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    ::kill(child, SIGKILL);
    waitFor(child);

    const std::string after = readFile(settings);
    if (after == original) {
      ++old;
    } else {
      // Compared without printing: both are a megabyte long.
      ASSERT_TRUE(after == installed)
          << "the file is neither the old nor the new content (" << after.size() << " bytes)";
      ++replaced;
    }
  }
  std::printf("%d runs killed: %d left the old file, %d the new one\n", kRuns, old, replaced);
}

}  // namespace
}  // namespace tailwick::testing
