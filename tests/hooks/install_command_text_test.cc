#include <gtest/gtest.h>

#include "tailwick/hooks/codex_notify_line.h"
#include "tailwick/hooks/hook_command_text.h"

namespace tailwick::hooks {
namespace {

TEST(QuotedCLIPath, EscapesOnlyWhatTheShellExpandsInsideDoubleQuotes) {
  const struct {
    const char* name;
    std::string_view path;
    std::string_view quoted;
  } cases[] = {
      {"ordinary path", "/usr/local/bin/tailwick-cli", R"("/usr/local/bin/tailwick-cli")"},
      {"spaces and quotes of the other kind stay", "/home/u/My Apps/it's/tailwick-cli",
       R"("/home/u/My Apps/it's/tailwick-cli")"},
      {"dollar", "/opt/$HOME/tailwick-cli", R"("/opt/\$HOME/tailwick-cli")"},
      {"back-quote", "/opt/`reboot`/tailwick-cli", R"("/opt/\`reboot\`/tailwick-cli")"},
      {"double quote", R"(/opt/a"; rm -rf ~; "/tailwick-cli)",
       R"("/opt/a\"; rm -rf ~; \"/tailwick-cli")"},
      {"backslash", R"(/opt/a\b/tailwick-cli)", R"("/opt/a\\b/tailwick-cli")"},
      {"command substitution", "/opt/$(id)/tailwick-cli", R"("/opt/\$(id)/tailwick-cli")"},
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
            R"("/a\$b/tailwick-cli" cursor-hook stop)");
  EXPECT_EQ(claudeCommandPrefix(R"(/x"y/tailwick-cli)"), R"("/x\"y/tailwick-cli" claude-hook)");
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

TEST(CodexNotifyLine, HoldsThePathAsATomlString) {
  EXPECT_EQ(codexNotifyLine("/usr/bin/tailwick-cli"),
            R"(notify = ["/usr/bin/tailwick-cli", "codex-hook"])");
  EXPECT_EQ(codexNotifyLine(R"(/a"b/tailwick-cli)"),
            R"(notify = ["/a\"b/tailwick-cli", "codex-hook"])");
}

}  // namespace
}  // namespace tailwick::hooks
