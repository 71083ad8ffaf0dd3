#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "messaging_commands.h"
#include "support/printers.h"

namespace tailwick::cli {
namespace {

// The parsed message, or the text of why there is none.
void expectParsed(const Result<IPCMessage>& parsed, const Result<IPCMessage>& expected) {
  ASSERT_EQ(parsed.ok(), expected.ok())
      << (parsed.ok() ? "parsed where it should fail" : parsed.description());
  if (expected.ok()) {
    EXPECT_EQ(*parsed, *expected);
  } else {
    EXPECT_EQ(parsed.description(), expected.description());
  }
}

const std::string kNeedsAState =
    "notify needs a state: thinking, working, done, needs_input, error or idle";

IPCMessage cliState(AgentStateValue state, std::optional<std::string> message = {},
                    std::optional<double> ttl = {}, std::string source = "cli") {
  return IPCMessage::agentState(state, std::move(message), ttl, std::move(source));
}

TEST(ParseNotifyArguments, ScansOptionsAsTheyCome) {
  const struct {
    const char* trace;
    Arguments arguments;
    Result<IPCMessage> expected;
  } cases[] = {
      {"state only", {"notify", "done"}, cliState(AgentStateValue::done)},
      {"every option",
       {"notify", "needs_input", "--message", "hi", "--ttl", "30", "--source", "me"},
       cliState(AgentStateValue::needsInput, "hi", 30.0, "me")},
      {"short message",
       {"notify", "idle", "-m", "  spaced  "},
       cliState(AgentStateValue::idle, "  spaced  ")},
      {"rejected ttl is the next word",
       {"notify", "working", "--ttl", "abc", "--message", "hi"},
       cliState(AgentStateValue::working, "hi")},
      {"rejected ttl that is an option",
       {"notify", "working", "--ttl", "--message", "x"},
       cliState(AgentStateValue::working, "x")},
      {"ttl without value", {"notify", "thinking", "--ttl"}, cliState(AgentStateValue::thinking)},
      {"ttl with leading space",
       {"notify", "done", "--ttl", " 5"},
       cliState(AgentStateValue::done)},
      {"ttl with trailing text",
       {"notify", "done", "--ttl", "5s"},
       cliState(AgentStateValue::done)},
      {"ttl empty", {"notify", "done", "--ttl", ""}, cliState(AgentStateValue::done)},
      {"ttl fractional and signed",
       {"notify", "done", "--ttl", "-2.5e1"},
       cliState(AgentStateValue::done, {}, -25.0)},
      {"message without value", {"notify", "done", "--message"}, cliState(AgentStateValue::done)},
      {"source without value ends the scan",
       {"notify", "done", "--source"},
       cliState(AgentStateValue::done)},
      {"later option wins",
       {"notify", "error", "-m", "a", "--message", "b", "--ttl", "1", "--ttl", "2"},
       cliState(AgentStateValue::error, "b", 2.0)},
      {"unknown words skipped",
       {"notify", "done", "extra", "--verbose", "-m", "ok"},
       cliState(AgentStateValue::done, "ok")},
      {"message may look like an option",
       {"notify", "done", "-m", "--ttl"},
       cliState(AgentStateValue::done, "--ttl")},
      {"session and project",
       {"notify", "working", "--session", "s-1", "--project", "api", "-m", "hi"},
       IPCMessage::agentState(AgentStateValue::working, "hi", std::nullopt, "cli", "s-1", "api")},
      {"session and project bounded",
       {"notify", "done", "--session", std::string(70, 's') + "\t", "--project",
        std::string(40, 'p')},
       IPCMessage::agentState(AgentStateValue::done, std::nullopt, std::nullopt, "cli",
                              std::string(64, 's'), std::string(32, 'p'))},
      {"a session of control characters is none",
       {"notify", "done", "--session", "\x1B\x07"},
       cliState(AgentStateValue::done)},
      {"session without value", {"notify", "done", "--session"}, Error{"--session needs an ID"}},
      {"project without value",
       {"notify", "done", "-m", "x", "--project"},
       Error{"--project needs a NAME"}},
      {"state is case-sensitive", {"notify", "Working"}, Error{kNeedsAState + ", not 'Working'"}},
      {"unknown state", {"notify", "sleeping"}, Error{kNeedsAState + ", not 'sleeping'"}},
      {"no state", {"notify"}, Error{kNeedsAState}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    expectParsed(parseNotifyArguments(c.arguments), c.expected);
  }
}

TEST(ParseNotifyArguments, AcceptsNonFiniteNumbers) {
  for (const char* word : {"inf", "nan", "-infinity"}) {
    SCOPED_TRACE(word);
    const Result<IPCMessage> message = parseNotifyArguments({"notify", "working", "--ttl", word});
    ASSERT_TRUE(message.ok());
    ASSERT_TRUE(message->asAgentState()->ttl.has_value());
    EXPECT_FALSE(std::isfinite(*message->asAgentState()->ttl));
  }
}

TEST(ParsePinArguments, JoinsWordsOrClears) {
  const struct {
    const char* trace;
    Arguments arguments;
    Result<IPCMessage> expected;
  } cases[] = {
      {"words joined", {"pin", "hello", "world"}, IPCMessage::pinMessage("hello world")},
      {"kept as typed", {"pin", "  spaced  ", ""}, IPCMessage::pinMessage("  spaced   ")},
      {"clear", {"pin", "--clear"}, IPCMessage::pinMessage(std::nullopt)},
      {"short clear", {"pin", "-c"}, IPCMessage::pinMessage(std::nullopt)},
      {"clear only as first word",
       {"pin", "note", "--clear"},
       IPCMessage::pinMessage("note --clear")},
      {"nothing to pin", {"pin"}, Error{"pin needs a message or --clear"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    expectParsed(parsePinArguments(c.arguments), c.expected);
  }
}

TEST(ParseFocusArguments, TakesExactlyStartOrStop) {
  expectParsed(parseFocusArguments({"focus", "start"}),
               IPCMessage::action(IPCActionValue::focusStart));
  expectParsed(parseFocusArguments({"focus", "stop"}),
               IPCMessage::action(IPCActionValue::focusStop));
  expectParsed(parseFocusArguments({"focus", "START"}),
               Error{"focus needs start or stop, not 'START'"});
  expectParsed(parseFocusArguments({"focus"}), Error{"focus needs start or stop"});
}

}  // namespace
}  // namespace tailwick::cli
