// The messaging commands through the real binary: what a person sees and what the pet receives.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/pet_sandbox.h"

extern char** environ;

namespace tailwick::testing {
namespace {

TEST(MessagingCommands, SendOneJSONLineEach) {
  const struct {
    std::vector<std::string> arguments;
    const char* line;
  } cases[] = {
      {{"notify", "done"}, R"({"source":"cli","state":"done","type":"agent_state"})"},
      {{"notify", "working", "--ttl", "abc", "--message", "hi"},
       R"({"message":"hi","source":"cli","state":"working","type":"agent_state"})"},
      {{"notify", "needs_input", "-m", "Approve? \"yes\"", "--ttl", "6.0", "--source", "ci/bot"},
       R"({"message":"Approve? \"yes\"","source":"ci/bot","state":"needs_input","ttl":6,"type":"agent_state"})"},
      {{"notify", "done", "--message"}, R"({"source":"cli","state":"done","type":"agent_state"})"},
      {{"notify", "working", "--session", "0e53f861", "--project", "api"},
       R"({"project":"api","session":"0e53f861","source":"cli","state":"working","type":"agent_state"})"},
      {{"pin", "hello", "world"}, R"({"message":"hello world","type":"pin"})"},
      {{"pin", "--clear"}, R"({"type":"pin"})"},
      {{"pin", "-c"}, R"({"type":"pin"})"},
      {{"fetch"}, R"({"action":"fetch","type":"action"})"},
      {{"pet"}, R"({"action":"pet","type":"action"})"},
      {{"focus", "start"}, R"({"action":"focus_start","type":"action"})"},
      {{"focus", "stop"}, R"({"action":"focus_stop","type":"action"})"},
  };
  PetSandbox sandbox;
  const auto pet = sandbox.startPet();
  std::size_t expectedConnections = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const CliRun run = sandbox.run(c.arguments);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "");
    const auto received = pet->waitForConnections(++expectedConnections);
    ASSERT_EQ(received.size(), expectedConnections);
    EXPECT_EQ(received.back(), std::string(c.line) + "\n");
  }
}

TEST(MessagingCommands, ReportAnAbsentPetButStillSucceed) {
  PetSandbox sandbox;
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"notify", "idle"},
                                                    {"pin", "x"},
                                                    {"fetch"},
                                                    {"pet"},
                                                    {"focus", "stop"}}) {
    SCOPED_TRACE(arguments.front());
    const CliRun run = sandbox.run(arguments);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "tailwick-cli: Tailwick is not running (could not connect to " +
                                     sandbox.socketPath() + ")\n");
  }
}

TEST(MessagingCommands, UnencodableTTLFailsWithStatusOne) {
  PetSandbox sandbox;
  const auto pet = sandbox.startPet();
  for (const char* ttl : {"inf", "nan"}) {
    SCOPED_TRACE(ttl);
    const CliRun run = sandbox.run({"notify", "working", "--ttl", ttl});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError, "tailwick-cli: failed to encode IPC payload\n");
  }
  EXPECT_TRUE(pet->connections().empty());
}

TEST(MessagingCommands, SocketPathTooLongIsReported) {
  PetSandbox sandbox;
  const std::string deep = (sandbox.root().path() / std::string(120, 'd')).string();
  const CliRun run =
      runCli({"notify", "done"}, {}, {{"HOME", sandbox.home().string()}, {"XDG_DATA_HOME", deep}});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardError, "tailwick-cli: socket path too long\n");
}

TEST(Ping, TellsWhetherSomethingListens) {
  PetSandbox sandbox;
  CliRun run = sandbox.run({"ping"});
  EXPECT_EQ(run.standardOutput, "Tailwick is not running\n");
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, 1);

  const auto pet = sandbox.startPet();
  run = sandbox.run({"ping"});
  EXPECT_EQ(run.standardOutput, "Tailwick is running\n");
  EXPECT_EQ(run.exitStatus, 0);
  // The connection carried nothing.
  EXPECT_EQ(pet->waitForConnections(1), std::vector<std::string>{""});
}

TEST(MessagingCommands, UseTheHomeFolderWhenNoDataFolderIsSet) {
  PetSandbox sandbox;
  std::filesystem::create_directories(sandbox.home() / ".local/share/Tailwick");
  SocketListener pet((sandbox.home() / ".local/share/Tailwick/tailwick.sock").string());
  const CliRun run =
      runCli({"fetch"}, {}, {{"HOME", sandbox.home().string()}, {"XDG_DATA_HOME", ""}});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(pet.waitForConnections(1),
            std::vector<std::string>{"{\"action\":\"fetch\",\"type\":\"action\"}\n"});
}

TEST(MessagingCommands, FallBackToThePasswordFileWithoutAHome) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const CliRun run = runCli({"notify", "done"}, {}, {{"HOME", ""}, {"XDG_DATA_HOME", ""}});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardError, "tailwick-cli: Tailwick is not running (could not connect to " +
                                   std::string(entry->pw_dir) +
                                   "/.local/share/Tailwick/tailwick.sock)\n");
}

TEST(Output, AReaderThatHasGoneDoesNotKillTheProcess) {
  // Standard output is a pipe whose reading end is already closed, so printing raises SIGPIPE.
  // The child starts with the default action for it, whatever this test process has set.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  char program[] = TAILWICK_CLI_PATH;
  char help[] = "--help";
  char* argv[] = {program, help, nullptr};
  pid_t child = -1;
  ASSERT_EQ(::posix_spawn(&child, program, &actions, &attributes, argv, environ), 0);
  ::close(fds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tailwick::testing
