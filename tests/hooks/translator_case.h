// One row of a translator test table, and how to build the result it expects.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "tailwick/hooks/hook_handling_result.h"

namespace tailwick::hooks::testing {

// What the pet is told: state, text (none for a bare idle) and ttl.
struct Shown {
  AgentStateValue state;
  std::optional<std::string> text;
  double ttl;
};

struct TranslatorCase {
  const char* name;
  std::optional<std::string_view> argument;
  std::string payload;
  std::optional<Shown> shown;  // nothing: no message
  std::string_view answer = kEmptyAnswer;
};

inline HookHandlingResult expectedResult(const std::optional<Shown>& shown, std::string_view source,
                                         std::string_view answer) {
  HookHandlingResult result{std::nullopt, std::string(answer)};
  if (shown) {
    result.ipcMessage =
        IPCMessage::agentState(shown->state, shown->text, shown->ttl, std::string(source));
  }
  return result;
}

// `count` copies of `piece`.
inline std::string repeated(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace tailwick::hooks::testing

namespace tailwick::hooks {

inline void PrintTo(const HookHandlingResult& result, std::ostream* out) {
  *out << "{message: ";
  if (result.ipcMessage) {
    const Result<std::string> encoded = result.ipcMessage->encode();
    *out << (encoded.ok() ? *encoded : "<unencodable>");
  } else {
    *out << "none";
  }
  *out << ", stdout: \"" << result.stdoutJSON << "\"}";
}

}  // namespace tailwick::hooks
