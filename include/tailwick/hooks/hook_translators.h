// The hook translators: each turns one AI tool's hook input into the pet's status and the answer
// the tool expects on standard output.
//
// Pure functions: no I/O, no clock, no state; callable from any thread. None fails. Missing,
// truncated or malformed input only reduces what is known: without a payload the argument alone
// decides, and without an event name nothing is sent, but the answer is always returned.
//
// `eventArg` is the event name the hook entry passes as an argument; it wins over any event name
// in the payload unless it is blank. `stdinData` is the payload the tool wrote on standard input,
// a JSON object. Every message is an agent-state message.
#pragma once

#include <optional>
#include <string_view>

#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/hooks/hook_handling_result.h"

namespace tailwick::hooks {

// Claude Code: events compared exactly; source "claude-code"; answers "{}".
HookHandlingResult handleClaudeHook(std::optional<std::string_view> eventArg,
                                    std::string_view stdinData);

// Gemini Antigravity: source "antigravity"; answers {"decision":"allow"} to "Stop", "{}" to the
// rest.
HookHandlingResult handleAntigravityHook(std::optional<std::string_view> eventArg,
                                         std::string_view stdinData);

// Cursor: source "cursor"; answers "{}".
HookHandlingResult handleCursorHook(std::optional<std::string_view> eventArg,
                                    std::string_view stdinData);

// Windsurf's Cascade: source "windsurf"; answers "{}".
HookHandlingResult handleWindsurfHook(std::optional<std::string_view> eventArg,
                                      std::string_view stdinData);

// Gemini CLI: source "gemini-cli"; answers "{}".
HookHandlingResult handleGeminiCLIHook(std::optional<std::string_view> eventArg,
                                       std::string_view stdinData);

// OpenAI Codex CLI, whose notify command passes its JSON as the argument: the argument is the
// payload when present, and standard input is used only without one. Always sends a message;
// source "codex"; answers "{}".
HookHandlingResult handleCodexHook(std::optional<std::string_view> payloadArg,
                                   std::string_view stdinData);

// The catch-all for any tool or script: recognises events by keywords in the lower-cased name and
// by the payload's "error" and "terminationReason". Source "ai-hook"; answers
// {"decision":"allow"} to "stop" and "subagentstop", "{}" to the rest.
HookHandlingResult handleUniversalHook(std::optional<std::string_view> eventArg,
                                       std::string_view stdinData);

// The generic tools that share Claude's event vocabulary, compared after lower-casing. The source
// is the tool's identifier; the answer is empty (agent-hook prints nothing).
HookHandlingResult handleAgentHook(AICodingTool tool, std::optional<std::string_view> eventArg,
                                   std::string_view stdinData);

}  // namespace tailwick::hooks
