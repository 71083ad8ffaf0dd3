// What Gemini CLI and Qwen Code do to the strings of their settings before a hook command reaches
// the shell: every `$NAME` and `${NAME}` whose variable is set becomes its value; one that is not
// set stays as written. A backslash before the dollar does not stop them.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/cli_runner.h"

namespace tailwick::hooks::testing {

// The variable's value in `overrides` (the variables a test gives the child), else in this
// process's environment.
inline std::optional<std::string> variable(const tailwick::testing::Environment& overrides,
                                           const std::string& name) {
  for (const auto& [key, value] : overrides) {
    if (key == name) return value;
  }
  if (const char* value = ::getenv(name.c_str())) return std::string(value);
  return std::nullopt;
}

inline bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

inline std::string expandedLikeTheClients(std::string_view text,
                                          const tailwick::testing::Environment& overrides = {}) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '$' && at + 1 < text.size()) {
      const bool braced = text[at + 1] == '{';
      const std::size_t start = at + (braced ? 2 : 1);
      std::size_t end = start;
      if (braced) {
        end = text.find('}', start);
        if (end == std::string_view::npos) end = start;
      } else {
        while (end < text.size() && isNameCharacter(text[end])) ++end;
      }
      if (end > start) {
        const std::optional<std::string> value =
            variable(overrides, std::string(text.substr(start, end - start)));
        if (value) {
          out += *value;
          at = braced ? end + 1 : end;
          continue;
        }
      }
    }
    out += text[at++];
  }
  return out;
}

}  // namespace tailwick::hooks::testing
