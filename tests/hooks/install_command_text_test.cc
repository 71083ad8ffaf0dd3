/*
 * Checks the texts that hook configurations are given: the path in shell quotes, the command line
 * built around it, and the TOML form used for Codex. Tables compare the builders' results with
 * literal strings. One test goes further and lets /bin/sh run the built commands against a small
 * script that prints how it was called. That test relies on expandedLikeTheClients to imitate
 * variable expansion, so the helper has a test of its own before it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "hooks/client_expansion.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"
#include "tailwick/hooks/codex_notify_line.h"
#include "tailwick/hooks/hook_command_text.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::runProgram;
using tailwick::testing::TempDir;
using testing::expandedLikeTheClients;

// A dollar needs more than a backslash, because a client may replace $HOME before the shell sees
// the text. Closing and reopening the quotes parts the dollar from the name: /opt/$HOME becomes
// "/opt/\$""HOME", and the shell joins the two quoted pieces back into one word.
TEST(QuotedCLIPath, EscapesOnlyWhatTheShellExpandsInsideDoubleQuotes) {
  const struct {
    const char* name;
    std::string_view path;
    std::string_view quoted;
  } cases[] = {
      {"ordinary path", "/usr/local/bin/tailwick-cli", R"("/usr/local/bin/tailwick-cli")"},
      {"spaces and quotes of the other kind stay", "/home/u/My Apps/it's/tailwick-cli",
       R"("/home/u/My Apps/it's/tailwick-cli")"},
      {"dollar", "/opt/$HOME/tailwick-cli", R"("/opt/\$""HOME/tailwick-cli")"},
      {"braced dollar", "/opt/${HOME}/tailwick-cli", R"("/opt/\$""{HOME}/tailwick-cli")"},
      {"dollar at the end", "/opt/a$", R"("/opt/a\$""")"},
      {"back-quote", "/opt/`reboot`/tailwick-cli", R"("/opt/\`reboot\`/tailwick-cli")"},
      {"double quote", R"(/opt/a"; rm -rf ~; "/tailwick-cli)",
       R"("/opt/a\"; rm -rf ~; \"/tailwick-cli")"},
      {"backslash", R"(/opt/a\b/tailwick-cli)", R"("/opt/a\\b/tailwick-cli")"},
      {"command substitution", "/opt/$(id)/tailwick-cli", R"("/opt/\$""(id)/tailwick-cli")"},
      {"non-ASCII", "/home/zoë/🐕/tailwick-cli", "\"/home/zoë/🐕/tailwick-cli\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quotedCLIPath(c.path), c.quoted);
  }
}

TEST(HookCommandText, JoinsTheQuotedPathSubcommandAndEventWithSpaces) {
  EXPECT_EQ(hookCommandText("/usr/bin/tailwick-cli", "claude-hook", "Stop"),
            R"("/usr/bin/tailwick-cli" claude-hook Stop)");
  EXPECT_EQ(agentHookCommandText("/usr/bin/tailwick-cli", AICodingTool::factoryDroid, "PreToolUse"),
            R"("/usr/bin/tailwick-cli" agent-hook droid PreToolUse)");
  EXPECT_EQ(hookCommandText("/a$b/tailwick-cli", "cursor-hook", "stop"),
            R"("/a\$""b/tailwick-cli" cursor-hook stop)");
  // The prefix stops after the subcommand, with no event and no trailing space.
  EXPECT_EQ(claudeCommandPrefix(R"(/x"y/tailwick-cli)"), R"("/x\"y/tailwick-cli" claude-hook)");
}

// With || true the shell reports status 0 whatever the program returned. hookCommandText takes the
// ending as an argument, while agentHookCommandText picks it by tool: Copilot gets it, Qwen does
// not.
TEST(HookCommandText, EndsWithStatusZeroForTheToolsThatRefuseOnAnyOther) {
  EXPECT_EQ(hookCommandText("/usr/bin/tailwick-cli", "gemini-cli-hook", "BeforeAgent",
                            CommandEnding::alwaysSucceeds),
            R"("/usr/bin/tailwick-cli" gemini-cli-hook BeforeAgent || true)");
  EXPECT_EQ(agentHookCommandText("/usr/bin/tailwick-cli", AICodingTool::copilotCLI, "preToolUse"),
            R"("/usr/bin/tailwick-cli" agent-hook copilot preToolUse || true)");
  EXPECT_EQ(agentHookCommandText("/usr/bin/tailwick-cli", AICodingTool::qwenCode, "Stop"),
            R"("/usr/bin/tailwick-cli" agent-hook qwen Stop)");
}

TEST(ClientExpansion, UndoesABackslashBeforeTheDollar) {
  const std::string home = *testing::variable({}, "HOME");
  EXPECT_EQ(expandedLikeTheClients(R"(x\$HOME ${HOME} $TW_NOT_SET_ANYWHERE $(id) a$ \$""HOME)"),
            "x\\" + home + " " + home + R"( $TW_NOT_SET_ANYWHERE $(id) a$ \$""HOME)");
}

// Every command text, run by the shell as it is and after a client's variable expansion, starts
// exactly the program at the path with exactly the words after it, however odd the folders.
TEST(HookCommandText, RunsExactlyThisProgramWhetherOrNotTheClientExpandsVariables) {
  // The last name mixes several of these and ends in a backslash, which lands right before the
  // slash that follows the folder.
  const char* folders[] = {
      "x$HOME",        "x${HOME}",  "$(id)",
      "a space",       R"(q"uote)", "back`tick`",
      R"(back\slash)", "end$",      R"(all $HOME ${HOME} $(id) "q" `id` \)",
  };
  // The stand-in program prints the path it was started by and its arguments, one a line.
  const std::string program = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\"\n";
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    TempDir dir;
    const std::filesystem::path cli =
        dir.write(std::filesystem::path(folder) / "tailwick-cli", program);
    ASSERT_EQ(::chmod(cli.c_str(), 0755), 0);
    const std::string path = cli.string();
    const struct {
      std::string command;
      std::string printed;
    } commands[] = {
        {hookCommandText(path, "claude-hook", "Stop"), path + "\nclaude-hook\nStop\n"},
        {hookCommandText(path, "gemini-cli-hook", "BeforeAgent", CommandEnding::alwaysSucceeds),
         path + "\ngemini-cli-hook\nBeforeAgent\n"},
        {agentHookCommandText(path, AICodingTool::qwenCode, "Notification"),
         path + "\nagent-hook\nqwen\nNotification\n"},
    };
    for (const auto& c : commands) {
      for (const std::string& text : {c.command, expandedLikeTheClients(c.command)}) {
        SCOPED_TRACE(text);
        const auto run = runProgram("/bin/sh", {"-c", text});
        EXPECT_EQ(run.exitStatus, 0);
        // One item a line exposes both kinds of mistake: an altered path changes the first line,
        // and a word split at a space adds a line.
        EXPECT_EQ(run.standardOutput, c.printed);
        EXPECT_EQ(run.standardError, "");
      }
    }
  }
}

TEST(TomlBasicString, EscapesQuotesBackslashesAndControlCharacters) {
  const struct {
    const char* name;
    std::string_view text;
    std::string_view toml;
  } cases[] = {
      {"ordinary", "/usr/bin/tailwick-cli", R"("/usr/bin/tailwick-cli")"},
      {"dollar and back-quote need nothing in TOML", "/a$b`c`", R"("/a$b`c`")"},
      {"quote and backslash", R"(/a"b\c)", R"("/a\"b\\c")"},
      {"line breaks cannot end the line", "/a\nb\rc", R"("/a\nb\rc")"},
      {"other controls", std::string_view("/a\x01\x7f\tb", 6), "\"/a\\u0001\\u007F\tb\""},
      {"non-ASCII", "/zoë", "\"/zoë\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tomlBasicString(c.text), c.toml);
  }
}

// The program and its argument are separate array items, not shell text, so the path gets TOML
// escaping only: /a"b turns into /a\"b.
TEST(CodexNotifyLine, HoldsThePathAsATomlString) {
  EXPECT_EQ(codexNotifyLine("/usr/bin/tailwick-cli"),
            R"(notify = ["/usr/bin/tailwick-cli", "codex-hook"])");
  EXPECT_EQ(codexNotifyLine(R"(/a"b/tailwick-cli)"),
            R"(notify = ["/a\"b/tailwick-cli", "codex-hook"])");
}

}  // namespace
}  // namespace tailwick::hooks
