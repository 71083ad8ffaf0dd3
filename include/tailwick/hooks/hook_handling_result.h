// What a hook translator hands back to the hook command.
#pragma once

#include <optional>
#include <string>

#include "tailwick/ipc/ipc_message.h"

namespace tailwick::hooks {

// The answers the AI tools expect on standard output (the hook command adds the line feed).
inline constexpr std::string_view kEmptyAnswer = "{}";
inline constexpr std::string_view kAllowAnswer = "{\"decision\":\"allow\"}";

struct HookHandlingResult {
  // The status to send to the pet; absent when the event is not one the pet shows.
  std::optional<IPCMessage> ipcMessage;
  // Printed for the AI tool even when nothing was understood; may be empty.
  std::string stdoutJSON;

  bool operator==(const HookHandlingResult&) const = default;
};

}  // namespace tailwick::hooks
