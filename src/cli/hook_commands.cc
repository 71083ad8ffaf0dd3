#include "hook_commands.h"

#include <optional>
#include <string_view>

#include "tailwick/hooks/hook_translators.h"
#include "tailwick/platform/stdin_reader.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::cli {
namespace {

using Translator = hooks::HookHandlingResult (*)(std::optional<std::string_view>, std::string_view);

std::optional<std::string_view> argumentAt(const Arguments& arguments, std::size_t index) {
  if (index < arguments.size()) return arguments[index];
  return std::nullopt;
}

void sendQuietly(const std::optional<IPCMessage>& message, CommandResult& result) {
  // Whether the pet heard is of no concern to the tool.
  if (message) deliver(*message, SendMode::quiet, result);
}

CommandResult runTranslatorHook(const Arguments& arguments, Translator translate) {
  // Read before translating even when the argument alone decides (as for Codex), so the tool
  // never writes into a pipe that nobody drains.
  const std::string payload = platform::readStdinData();
  const hooks::HookHandlingResult answer = translate(argumentAt(arguments, 1), payload);
  CommandResult result;
  sendQuietly(answer.ipcMessage, result);
  result.standardOutput = answer.stdoutJSON + "\n";
  return result;
}

}  // namespace

CommandResult runAntigravityHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, hooks::handleAntigravityHook);
}

CommandResult runClaudeHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, hooks::handleClaudeHook);
}

CommandResult runCursorHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, hooks::handleCursorHook);
}

CommandResult runWindsurfHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, hooks::handleWindsurfHook);
}

CommandResult runGeminiCLIHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, hooks::handleGeminiCLIHook);
}

CommandResult runCodexHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, hooks::handleCodexHook);
}

CommandResult runAIHook(const Arguments& arguments) {
  return runTranslatorHook(arguments, hooks::handleUniversalHook);
}

CommandResult runAgentHook(const Arguments& arguments) {
  const std::string payload = platform::readStdinData();
  CommandResult result;
  const std::optional<std::string_view> toolWord = argumentAt(arguments, 1);
  if (!toolWord) return result;
  const std::optional<hooks::AICodingTool> tool =
      hooks::codingToolFromRaw(text::lowercased(*toolWord));
  if (!tool) return result;
  sendQuietly(hooks::handleAgentHook(*tool, argumentAt(arguments, 2), payload).ipcMessage, result);
  return result;
}

}  // namespace tailwick::cli
