// The sending end of the pet's socket: connect, write one JSON line, close. Nothing is ever read
// back and nothing waits for the pet.
//
// Single-threaded use; every call stands alone. Errors carry their text without the
// "tailwick-cli: " prefix, which the command line adds when it reports them.
#pragma once

#include <string>

#include "tailwick/ipc/ipc_message.h"
#include "tailwick/platform/result.h"
#include "tailwick/platform/unique_fd.h"

namespace tailwick::ipc {

// Bounds the single write, so a pet that stops reading cannot hold up a hook.
inline constexpr long kSendTimeoutMicroseconds = 150'000;

// "tailwick.sock" in the Tailwick data folder.
std::string defaultSocketPath();

// A connected stream socket to `path`. Fails with "socket() failed", "socket path too long"
// (the path does not fit the address record with its NUL) or
// "Tailwick is not running (could not connect to <path>)".
Result<UniqueFd> connectSocket(const std::string& path);

enum class SendOutcome {
  sent,         // connected and written once (a failed or timed-out write is not reported)
  notEncoded,   // the message has no JSON form; nothing was sent
  notConnected  // nobody accepted the connection
};

struct SendReport {
  SendOutcome outcome;
  std::string description;  // empty when sent
};

// Encodes the message, appends a line feed and writes it in one call. Never raises SIGPIPE.
SendReport sendMessage(const IPCMessage& message, const std::string& path);

}  // namespace tailwick::ipc
