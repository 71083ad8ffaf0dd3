#include "tailwick/hooks/hook_helpers.h"

#include <gtest/gtest.h>

#include "tailwick/hooks/ai_hook_bridge_error.h"
#include "tailwick/hooks/hook_handling_result.h"
#include "translator_case.h"

namespace tailwick::hooks {
namespace {

using testing::repeated;

TEST(ParseHookPayload, AcceptsOnlyAJSONObject) {
  const struct {
    const char* name;
    std::string bytes;
    bool isPayload;
  } cases[] = {
      {"object", R"({"a":1})", true},
      {"empty object with white space", " \n{ }\n", true},
      {"empty bytes", "", false},
      {"array", R"([{"a":1}])", false},
      {"string", R"("Stop")", false},
      {"number", "42", false},
      {"null", "null", false},
      {"malformed", R"({"a":)", false},
      {"cut off", R"({"hook_event_name":"Sto)", false},
      {"trailing comma", R"({"a":1,})", false},
      {"comment", "{} // note", false},
      {"invalid UTF-8 in a string", "{\"a\":\"\xFF\"}", false},
      {"two documents", "{}{}", false},
      // Nesting as deep as a full payload allows must neither overflow the stack nor be refused.
      {"deeply nested", R"({"a":)" + std::string(30000, '[') + std::string(30000, ']') + "}", true},
      {"deeply nested and cut off", R"({"a":)" + std::string(65000, '['), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Json> payload = parseHookPayload(c.bytes);
    EXPECT_EQ(payload.has_value(), c.isPayload);
    if (payload) {
      EXPECT_TRUE(payload->is_object());
    }
  }
}

TEST(PayloadString, IgnoresMembersOfOtherTypes) {
  const std::optional<Json> payload =
      parseHookPayload(R"({"s":" text ","n":1,"o":{},"a":["x"],"z":null,"b":true})");
  EXPECT_EQ(payloadString(payload, "s"), " text ");
  for (const char* key : {"n", "o", "a", "z", "b", "missing"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(payloadString(payload, key), std::nullopt);
  }
  EXPECT_EQ(payloadString(std::nullopt, "s"), std::nullopt);
}

TEST(FirstNonBlank, ReturnsTheFirstCandidateWithTextTrimmed) {
  using Candidate = std::optional<std::string_view>;
  const struct {
    const char* name;
    std::vector<Candidate> candidates;
    std::optional<std::string> expected;
  } cases[] = {
      {"first wins", {"Stop", "UserPromptSubmit"}, "Stop"},
      {"absent is skipped", {std::nullopt, "Stop"}, "Stop"},
      {"blank is skipped", {"  \t", "\n Stop \r\n"}, "Stop"},
      {"Unicode white space is blank", {"\u00A0\u2003\u3000", "x"}, "x"},
      {"inner space kept", {" Pre Tool "}, "Pre Tool"},
      {"case kept", {"stop"}, "stop"},
      {"all blank", {"", " ", std::nullopt}, std::nullopt},
      {"no candidates", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(firstNonBlank(c.candidates), c.expected);
  }
  EXPECT_EQ(firstNonBlank({std::nullopt, " x "}), "x");
}

TEST(ExtractToolName, PrefersToolCallThenToolNameThenToolNameCamelThenCommand) {
  const struct {
    const char* name;
    std::string payload;
    std::optional<std::string> expected;
  } cases[] = {
      {"toolCall wins over tool_name",
       R"({"toolCall":{"name":"Edit"},"tool_name":"Bash","toolName":"Read","command":"ls"})",
       "Edit"},
      {"tool_name over toolName", R"({"tool_name":"Bash","toolName":"Read","command":"ls"})",
       "Bash"},
      {"toolName over command", R"({"toolName":"Read","command":"ls"})", "Read"},
      {"command last", R"({"command":"/bin/ls -la"})", "/bin/ls -la"},
      {"untrimmed", R"({"tool_name":"  Bash "})", "  Bash "},
      {"a blank name is still a name", R"({"tool_name":"  "})", "  "},
      {"toolCall that is not an object", R"({"toolCall":"Edit","tool_name":"Bash"})", "Bash"},
      {"toolCall without a string name", R"({"toolCall":{"name":3},"toolName":"Read"})", "Read"},
      {"values of other types", R"({"tool_name":1,"toolName":null,"command":["ls"]})",
       std::nullopt},
      {"nothing", R"({})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(extractToolName(parseHookPayload(c.payload)), c.expected);
  }
  EXPECT_EQ(extractToolName(std::nullopt), std::nullopt);
}

TEST(ShortToolLabel, TakesTheLastPieceOfAQualifiedName) {
  const std::string longName = repeated("x", 30);
  const struct {
    const char* name;
    std::optional<std::string> input;
    std::optional<std::string> label;
  } cases[] = {
      {"plain", "Bash", "Using Bash"},
      {"pieces", "server/tools:run", "Using run"},
      {"path", "/bin/ls", "Using ls"},
      {"trailing separators dropped", "mcp__server:tool//", "Using tool"},
      {"only separators: the whole name", "///", "Using ///"},
      {"only separators, trimmed", "  :/: ", "Using :/:"},
      {"trimmed", "  Bash\n", "Using Bash"},
      {"last piece trimmed", "server: run ", "Using run"},
      {"blank last piece", "server/  /", std::nullopt},
      {"blank", "   ", std::nullopt},
      {"empty", "", std::nullopt},
      {"absent", std::nullopt, std::nullopt},
      {"cut at 24 characters", longName, "Using " + repeated("x", 24)},
      {"24 clusters of several code points", repeated("e\u0301", 25),
       "Using " + repeated("e\u0301", 24)},
      {"emoji sequences are whole characters",
       repeated("\U0001F468\u200D\U0001F469\u200D\U0001F467", 26),
       "Using " + repeated("\U0001F468\u200D\U0001F469\u200D\U0001F467", 24)},
      {"a slash with an accent is no separator", "a/\u0301b", "Using a/\u0301b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shortToolLabel(c.input), c.label);
  }
}

TEST(AIHookBridgeError, DescribesTheFileAndTheReason) {
  const AIHookBridgeError invalid =
      AIHookBridgeError::invalidJSONObject("/home/me/.claude/settings.json");
  EXPECT_EQ(invalid.kind(), AIHookBridgeError::Kind::invalidJSONObject);
  EXPECT_EQ(invalid.location(), "/home/me/.claude/settings.json");
  EXPECT_EQ(invalid.description(),
            "Existing config at /home/me/.claude/settings.json is not a valid JSON object; "
            "refusing to overwrite.");

  const AIHookBridgeError notify =
      AIHookBridgeError::conflictingCodexNotify("/h/.codex/config.toml");
  EXPECT_EQ(notify.description(),
            "Existing config at /h/.codex/config.toml already has a custom `notify =` command; "
            "please add tailwick-cli manually.");
  EXPECT_EQ(notify.toError().description, notify.description());
  EXPECT_NE(notify, AIHookBridgeError::invalidJSONObject("/h/.codex/config.toml"));
}

TEST(HookHandlingResult, EqualWhenMessagesAndAnswersAreEqual) {
  const IPCMessage done = IPCMessage::agentState(AgentStateValue::done, "Woof! Done!", 6, "x");
  const HookHandlingResult result{done, "{}"};
  EXPECT_EQ(result, (HookHandlingResult{done, "{}"}));
  EXPECT_NE(result, (HookHandlingResult{done, std::string(kAllowAnswer)}));
  EXPECT_NE(result, (HookHandlingResult{std::nullopt, "{}"}));
  EXPECT_NE(result, (HookHandlingResult{IPCMessage::agentState(AgentStateValue::done), "{}"}));
  EXPECT_EQ((HookHandlingResult{std::nullopt, ""}), (HookHandlingResult{std::nullopt, ""}));
  EXPECT_EQ(kAllowAnswer, R"({"decision":"allow"})");
}

}  // namespace
}  // namespace tailwick::hooks
