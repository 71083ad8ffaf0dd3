// The usage text, help for each command, the version and the lines that say what was wrong,
// through the real binary.
#include <gtest/gtest.h>

#include "support/pet_sandbox.h"

namespace tailwick::testing {
namespace {

const char* const kUsageLines[] = {
    "tailwick-cli \xE2\x80\x94 Send local status updates & hook events to Tailwick.app",
    "",
    "USAGE:",
    "  tailwick-cli notify <thinking|working|done|needs_input|error|idle> [--message \"...\"] "
    "[--ttl N] "
    "[--source \"...\"] [--session ID] [--project NAME]",
    "  tailwick-cli pin \"<message>\" | --clear",
    "  tailwick-cli wrap -- <command> [args...]",
    "  tailwick-cli ai-hook [EventName]",
    "  tailwick-cli antigravity-hook [EventName]",
    "  tailwick-cli claude-hook [EventName]",
    "  tailwick-cli cursor-hook [EventName]",
    "  tailwick-cli windsurf-hook [EventName]",
    "  tailwick-cli gemini-cli-hook [EventName]",
    "  tailwick-cli codex-hook [PayloadJSON]",
    "  tailwick-cli install-hooks "
    "<antigravity|claude|cursor|windsurf|gemini-cli|codex|qwen|droid|auggie|junie|qoder|copilot|"
    "grok|kiro|all>",
    "  tailwick-cli uninstall-hooks "
    "<antigravity|claude|cursor|windsurf|gemini-cli|codex|qwen|droid|auggie|junie|qoder|copilot|"
    "grok|kiro|all>",
    "  tailwick-cli ping",
    "  tailwick-cli fetch",
    "  tailwick-cli focus <start|stop>",
    "  tailwick-cli pet",
};

std::string usageText() {
  std::string text;
  for (const char* line : kUsageLines) text += std::string(line) + "\n";
  return text;
}

// The one line of the usage text that starts with "  tailwick-cli <word> " (or is that alone).
std::string usageLineOf(const std::string& word) {
  const std::string start = "  tailwick-cli " + word;
  for (const std::string line : kUsageLines) {
    if (line == start || line.starts_with(start + " ")) return line + "\n";
  }
  ADD_FAILURE() << "no usage line for " << word;
  return {};
}

const char* const kHelpWords[] = {"-h", "--help"};

// The last connection a stand-in pet sees is `fetch`, sent after everything else: had any
// earlier run connected, the pet would have seen that first.
void expectOnlyTheClosingFetch(const PetSandbox& sandbox, SocketListener& pet) {
  const CliRun fetch = sandbox.run({"fetch"});
  ASSERT_EQ(fetch.exitStatus, 0) << fetch.standardError;
  EXPECT_EQ(pet.waitForConnections(1),
            std::vector<std::string>{"{\"action\":\"fetch\",\"type\":\"action\"}\n"});
}

TEST(Usage, IsNineteenLinesByteForByte) {
  ASSERT_EQ(std::size(kUsageLines), 19u);
  PetSandbox sandbox;
  const CliRun run = sandbox.run({"--help"});
  EXPECT_EQ(run.standardOutput, usageText());
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(Help, AfterEachCommandWordShowsItsLinesAndRunsNothing) {
  const char* const listed[] = {
      "notify",
      "pin",
      "wrap",
      "ai-hook",
      "antigravity-hook",
      "claude-hook",
      "cursor-hook",
      "windsurf-hook",
      "gemini-cli-hook",
      "codex-hook",
      "install-hooks",
      "uninstall-hooks",
      "ping",
      "fetch",
      "focus",
      "pet",
  };
  PetSandbox sandbox;
  const auto pet = sandbox.startPet();
  for (const std::string word : listed) {
    for (const char* help : kHelpWords) {
      SCOPED_TRACE(word + " " + help);
      const CliRun run = sandbox.run({word, help});
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_EQ(run.standardOutput, "USAGE:\n" + usageLineOf(word));
      EXPECT_EQ(run.standardError, "");
    }
  }
  // Nothing was installed either.
  EXPECT_TRUE(std::filesystem::is_empty(sandbox.home()));
  expectOnlyTheClosingFetch(sandbox, *pet);
}

TEST(Help, AloneOrAfterAWordTheTextDoesNotListShowsTheWholeText) {
  const std::vector<std::string> cases[] = {
      {},
      {"help"},
      {"-h"},
      {"--help"},
      {"agent-hook", "-h"},
      {"agent-hook", "--help"},
      {"help", "--help"},
      {"-h", "--help"},
      {"--help", "-h"},
  };
  PetSandbox sandbox;
  const auto pet = sandbox.startPet();
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const CliRun run = sandbox.run(arguments);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardOutput, usageText());
    EXPECT_EQ(run.standardError, "");
  }
  expectOnlyTheClosingFetch(sandbox, *pet);
}

TEST(Help, ForWrapRunsNothingButAfterItsDoubleDashIsTheCommandsOwnWord) {
  PetSandbox sandbox;
  const auto pet = sandbox.startPet();
  CliRun run = sandbox.run({"wrap", "--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardOutput, "USAGE:\n" + usageLineOf("wrap"));

  // The command word is "--help"; no program has that name, so the search fails.
  run = sandbox.run({"wrap", "--", "--help"});
  EXPECT_EQ(run.exitStatus, 127);
  EXPECT_EQ(run.standardOutput, "");
  const auto received = pet->waitForConnections(2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_NE(received[0].find("\"Running --help\""), std::string::npos) << received[0];
}

TEST(Version, IsTheProjectsVersion) {
  PetSandbox sandbox;
  const auto pet = sandbox.startPet();
  const CliRun run = sandbox.run({"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardOutput, "tailwick-cli " TAILWICK_PROJECT_VERSION "\n");
  EXPECT_EQ(run.standardError, "");
  expectOnlyTheClosingFetch(sandbox, *pet);
}

TEST(Misuse, SaysWhatWasWrongBeforeTheUsageText) {
  const std::string needsAState =
      "tailwick-cli: notify needs a state: thinking, working, done, needs_input, error or idle";
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"frob"}, "tailwick-cli: unknown command 'frob'"},
      {{"Notify", "done"}, "tailwick-cli: unknown command 'Notify'"},
      {{"HELP"}, "tailwick-cli: unknown command 'HELP'"},
      {{"frob", "--help"}, "tailwick-cli: unknown command 'frob'"},
      {{"notify"}, needsAState},
      {{"notify", "Working"}, needsAState + ", not 'Working'"},
      {{"notify", "sleepy", "--message", "x"}, needsAState + ", not 'sleepy'"},
      {{"notify", "done", "--session"}, "tailwick-cli: --session needs an ID"},
      {{"notify", "done", "--session", "s-1", "--project"}, "tailwick-cli: --project needs a NAME"},
      {{"pin"}, "tailwick-cli: pin needs a message or --clear"},
      {{"focus"}, "tailwick-cli: focus needs start or stop"},
      {{"focus", "START"}, "tailwick-cli: focus needs start or stop, not 'START'"},
      {{"wrap"}, "tailwick-cli: wrap needs a command to run"},
      {{"wrap", "--"}, "tailwick-cli: wrap needs a command to run"},
      {{"install-hooks"}, "tailwick-cli: install-hooks needs a tool or all"},
      {{"uninstall-hooks"}, "tailwick-cli: uninstall-hooks needs a tool or all"},
  };
  PetSandbox sandbox;
  const auto pet = sandbox.startPet();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CliRun run = sandbox.run(c.arguments);
    EXPECT_EQ(run.standardOutput, usageText());
    EXPECT_EQ(run.standardError, c.line + "\n");
    EXPECT_EQ(run.exitStatus, 1);
  }
  expectOnlyTheClosingFetch(sandbox, *pet);
}

TEST(Misuse, TheLineComesFirstOnASharedTerminal) {
  PetSandbox sandbox;
  // Both streams into one pipe, as on a terminal.
  const CliRun run = runProgram("/bin/sh", {"-c", "exec \"$0\" frob 2>&1", TAILWICK_CLI_PATH}, {},
                                sandbox.environment());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "tailwick-cli: unknown command 'frob'\n" + usageText());
}

}  // namespace
}  // namespace tailwick::testing
