#include "command_result.h"
#include "tailwick/ipc/ipc_client.h"

namespace tailwick::cli {

void deliver(const IPCMessage& message, SendMode mode, CommandResult& result) {
  const ipc::SendReport report = ipc::sendMessage(message, ipc::defaultSocketPath());
  if (mode == SendMode::quiet) return;
  if (!report.description.empty()) {
    result.standardError += std::string(kErrorPrefix) + report.description + "\n";
  }
  if (report.outcome == ipc::SendOutcome::notEncoded) result.exitStatus = 1;
}

}  // namespace tailwick::cli
