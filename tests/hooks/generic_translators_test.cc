#include <gtest/gtest.h>

#include "tailwick/hooks/hook_translators.h"
#include "translator_case.h"

namespace tailwick::hooks {
namespace {

using testing::expectedResult;
using testing::repeated;
using testing::Shown;
using testing::TranslatorCase;
using enum AgentStateValue;

TEST(HandleUniversalHook, AppliesTheFirstMatchingStep) {
  const std::string_view allow = kAllowAnswer;
  const std::string accented = repeated("e\u0301", 40);
  const TranslatorCase cases[] = {
      // a: a non-blank "error" outranks every event.
      {"a: payload error", "UserPromptSubmit", R"({"error":"disk full"})",
       Shown{error, "Agent error", 10}},
      {"a: error with stop still allows", "Stop", R"({"error":"x"})",
       Shown{error, "Agent error", 10}, allow},
      {"a: a blank error is none", "UserPromptSubmit", R"({"error":"  "})",
       Shown{thinking, "Thinking...", 180}},
      // b and c: the termination reason, upper-cased but not trimmed.
      {"b: reason error in lower case", "PostToolUse", R"({"terminationReason":"error"})",
       Shown{error, "Agent error", 10}},
      {"b: spaces around the reason do not match", "Stop", R"({"terminationReason":" error "})",
       Shown{done, "Woof! Done!", 6}, allow},
      {"c: cancelled by the user", "Stop", R"({"terminationReason":"user_canceled"})",
       Shown{idle, std::nullopt, 0}, allow},
      {"c: CANCELLED", std::nullopt, R"({"terminationReason":"CANCELLED"})",
       Shown{idle, std::nullopt, 0}},
      {"c: canceled", std::nullopt, R"({"terminationReason":"Canceled"})",
       Shown{idle, std::nullopt, 0}},
      {"b, c: another reason goes on to the event", "PreInvocation",
       R"({"terminationReason":"MAX_TURNS"})", Shown{thinking, "Thinking...", 180}},
      {"b, c: a reason that is not text goes on", "SessionStart", R"({"terminationReason":7})",
       Shown{idle, std::nullopt, 0}},
      // d: error or fail in the event name, with the payload's message.
      {"d: notification_error is an error", "notification_error", R"({"message":" Oops "})",
       Shown{error, "Oops", 10}},
      {"d: without a message", "ToolFailed", "", Shown{error, "Agent error", 10}},
      {"d: message cut at 36 characters", "error", R"({"message":")" + accented + R"("})",
       Shown{error, repeated("e\u0301", 36), 10}},
      // e: cancel, idle, sessionstart.
      {"e: cancel", "RunCancelled", "", Shown{idle, std::nullopt, 0}},
      {"e: idle exactly", "Idle", "", Shown{idle, std::nullopt, 0}},
      {"e: session start", "SessionStart", "", Shown{idle, std::nullopt, 0}},
      {"e: idle inside a name is not exact", "idle_check", "", Shown{working, "Working...", 180}},
      // f: asking for input comes before finishing.
      {"f: TaskComplete holds ask", "TaskComplete", "", Shown{needsInput, "Needs input", 60}},
      {"f: notification with a message", "Notification", R"({"message":"Approve edit?"})",
       Shown{needsInput, "Approve edit?", 60}},
      {"f: approval", "approval_required", "", Shown{needsInput, "Needs input", 60}},
      {"f: needs_input", "needs_input", R"({"message":"   "})",
       Shown{needsInput, "Needs input", 60}},
      {"f: needsInput", "needsInput", "", Shown{needsInput, "Needs input", 60}},
      // g: finishing.
      {"g: stop allows", "Stop", "", Shown{done, "Woof! Done!", 6}, allow},
      {"g: subagentstop allows", "SubagentStop", "", Shown{done, "Woof! Done!", 6}, allow},
      {"g: agentStop finishes but is not allowed", "agentStop", "", Shown{done, "Woof! Done!", 6}},
      {"g: status complete, without an event", std::nullopt, R"({"status":"complete"})",
       Shown{done, "Woof! Done!", 6}},
      {"g: finished", "finished", "", Shown{done, "Woof! Done!", 6}},
      {"g: AfterAgent", "AfterAgent", "", Shown{done, "Woof! Done!", 6}},
      {"g: Cascade's response", "post_cascade_response", "", Shown{done, "Woof! Done!", 6}},
      // h: thinking.
      {"h: UserPromptSubmit through prompt", "UserPromptSubmit", "",
       Shown{thinking, "Thinking...", 180}},
      {"h: thinking", "thinking", "", Shown{thinking, "Thinking...", 180}},
      {"h: BeforeAgent", "BeforeAgent", "", Shown{thinking, "Thinking...", 180}},
      // i: a tool or any other event.
      {"i: tool label", "PostToolUse", R"({"tool_name":"Bash"})",
       Shown{working, "Using Bash", 180}},
      {"i: a tool without an event", std::nullopt, R"({"command":"make -C /src/app"})",
       Shown{working, "Using app", 180}},
      {"i: an unknown event", "Whatever", "", Shown{working, "Working...", 180}},
      // j: nothing to go on.
      {"j: nothing", std::nullopt, "", std::nullopt},
      {"j: payload without an event or tool", std::nullopt, R"({"foo":"bar"})", std::nullopt},
      // The event name's candidates, in order.
      {"hookEventName first", std::nullopt,
       R"({"hookEventName":"Stop","hook_event_name":"UserPromptSubmit"})",
       Shown{done, "Woof! Done!", 6}, allow},
      {"then hook_event_name", std::nullopt, R"({"hook_event_name":"Stop","event":"prompt"})",
       Shown{done, "Woof! Done!", 6}, allow},
      {"then event", std::nullopt, R"({"event":" stop ","type":"prompt"})",
       Shown{done, "Woof! Done!", 6}, allow},
      {"then type", std::nullopt, R"({"type":"prompt","status":"done"})",
       Shown{thinking, "Thinking...", 180}},
      {"a blank argument falls back", "  ", R"({"type":"Stop"})", Shown{done, "Woof! Done!", 6},
       allow},
      {"the argument first", "PreToolUse", R"({"hookEventName":"Stop"})",
       Shown{working, "Working...", 180}},
  };
  for (const TranslatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(handleUniversalHook(c.argument, c.payload),
              expectedResult(c.shown, "ai-hook", c.answer));
  }
}

TEST(HandleAgentHook, TranslatesTheSharedVocabulary) {
  const std::string fortyCharacters = repeated("n", 40);
  const TranslatorCase cases[] = {
      {"prompt", "UserPromptSubmit", "", Shown{thinking, "Thinking...", 180}},
      {"Copilot's prompt", "userPromptSubmitted", "", Shown{thinking, "Thinking...", 180}},
      {"Auggie's prompt", "PromptSubmit", "", Shown{thinking, "Thinking...", 180}},
      {"tool path", "PreToolUse", R"({"tool_name":"/bin/ls"})", Shown{working, "Using ls", 180}},
      {"toolName", "postToolUse", R"({"toolName":"edit"})", Shown{working, "Using edit", 180}},
      {"tool_name before toolName", "PostToolUse", R"({"tool_name":"a","toolName":"b"})",
       Shown{working, "Using a", 180}},
      {"toolCall and command are not read", "PreToolUse",
       R"({"toolCall":{"name":"x"},"command":"ls"})", Shown{working, "Working...", 180}},
      {"permission", "PermissionRequest", "", Shown{needsInput, "Needs permission", 60}},
      {"notification cut at 36", "Notification",
       R"({"notification_type":"permission_prompt","message":")" + fortyCharacters + R"("})",
       Shown{needsInput, repeated("n", 36), 60}},
      {"shell notification", "Notification", R"({"notification_type":"shell_exec","message":"x"})",
       std::nullopt},
      {"shell notification, any case", "Notification", R"({"notificationType":"SHELL_output"})",
       std::nullopt},
      {"a login at start-up", "Notification",
       R"({"notification_type":"auth_success","message":"Successfully authenticated with Qwen"})",
       std::nullopt},
      {"a login, any case, via notificationType", "notification",
       R"({"notificationType":"AUTH_SUCCESS","message":"Signed in"})", std::nullopt},
      {"agent completed", "Notification", R"({"notification_type":"Agent_Completed"})",
       Shown{done, "Woof! Done!", 6}},
      {"agent idle via notificationType", "notification", R"({"notificationType":"agent_idle"})",
       Shown{done, "Woof! Done!", 6}},
      {"notification_type before notificationType", "Notification",
       R"({"notification_type":"idle_prompt","notificationType":"agent_idle"})",
       Shown{needsInput, "Needs input", 60}},
      {"notification without a type", "Notification", R"({"message":" Look here "})",
       Shown{needsInput, "Look here", 60}},
      {"notification_message when message is absent", "Notification",
       R"({"notification_message":"From the other key"})",
       Shown{needsInput, "From the other key", 60}},
      {"a blank message does not fall back", "Notification",
       R"({"message":"  ","notification_message":"Other"})", Shown{needsInput, "Needs input", 60}},
      {"a message of another type falls back", "Notification",
       R"({"message":1,"notification_message":"Other"})", Shown{needsInput, "Other", 60}},
      {"stop", "Stop", "", Shown{done, "Woof! Done!", 6}},
      {"STOP", "STOP", "", Shown{done, "Woof! Done!", 6}},
      {"agentStop", "agentStop", "", Shown{done, "Woof! Done!", 6}},
      {"SubagentStop", "SubagentStop", "", Shown{done, "Woof! Done!", 6}},
      {"the payload's hook_event_name", std::nullopt, R"({"hook_event_name":"Stop"})",
       Shown{done, "Woof! Done!", 6}},
      {"then hookEventName", std::nullopt, R"({"hookEventName":"Stop","event":"UserPromptSubmit"})",
       Shown{done, "Woof! Done!", 6}},
      {"session start is not shown", "SessionStart", "", std::nullopt},
      {"keywords are not enough", "TaskComplete", "", std::nullopt},
      {"no event", std::nullopt, "", std::nullopt},
  };
  for (const TranslatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(handleAgentHook(AICodingTool::qwenCode, c.argument, c.payload),
              expectedResult(c.shown, "qwen", ""));
  }
}

TEST(HandleAgentHook, TheSourceIsTheToolsIdentifier) {
  for (AICodingTool tool : kAllCodingTools) {
    SCOPED_TRACE(rawValue(tool));
    EXPECT_EQ(handleAgentHook(tool, "PreToolUse", R"({"tool_name":"/bin/ls"})"),
              expectedResult(Shown{working, "Using ls", 180}, rawValue(tool), ""));
  }
}

}  // namespace
}  // namespace tailwick::hooks
