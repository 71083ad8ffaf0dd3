#include "hook_commands.h"

#include <optional>
#include <string_view>

#include "tailwick/hooks/hook_translators.h"
#include "tailwick/platform/stdin_reader.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::cli {
namespace {

std::optional<std::string_view> argumentAt(const Arguments& arguments, std::size_t index) {
  if (index < arguments.size()) return arguments[index];
  return std::nullopt;
}

void sendQuietly(const std::optional<IPCMessage>& message, CommandResult& result) {
  // Whether the pet heard is of no concern to the tool.
  if (message) deliver(*message, SendMode::quiet, result);
}

}  // namespace

CommandResult runTranslatorHook(const Arguments& arguments, HookTranslator translate) {
  // Read before translating even when the argument alone decides (as for Codex), so the tool
  // never writes into a pipe that nobody drains.
  const std::string payload = platform::readStdinData();
  const hooks::HookHandlingResult answer = translate(argumentAt(arguments, 1), payload);
  CommandResult result;
  sendQuietly(answer.ipcMessage, result);
  result.standardOutput = answer.stdoutJSON + "\n";
  return result;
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
