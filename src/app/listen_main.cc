// tailwick-listen: a stand-in for the desktop pet's socket end, until the pet host exists.
// Listens where the pet would, and prints every line it receives with what the pet would make
// of it. Runs until interrupted, or until it has received the number of messages given as its
// one argument.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tailwick/ipc/ipc_client.h"
#include "tailwick/ipc/ipc_message.h"
#include "tailwick/platform/unique_fd.h"

namespace {

using tailwick::IPCMessage;

std::string describe(const IPCMessage& message) {
  if (const auto* agent = message.asAgentState()) {
    std::string text = "agent state " + std::string(tailwick::rawValue(agent->state));
    if (agent->message) text += ", says \"" + *agent->message + "\"";
    const double ttl = agent->ttl.value_or(tailwick::defaultTTL(agent->state));
    text += ", for " + std::to_string(static_cast<long>(ttl)) + " s";
    if (agent->source) text += ", from " + *agent->source;
    return text;
  }
  if (const auto* action = message.asAction())
    return "action " + std::string(tailwick::rawValue(action->action));
  const auto* pin = message.asPinMessage();
  return pin->text ? "pin \"" + *pin->text + "\"" : "pin cleared";
}

std::string readConnection(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long limit = argc > 1 ? std::atol(argv[1]) : 0;
  const std::string path = tailwick::ipc::defaultSocketPath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());

  tailwick::UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (!listener.valid() || path.size() >= sizeof address.sun_path) {
    std::fprintf(stderr, "tailwick-listen: cannot listen at %s\n", path.c_str());
    return 1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ::unlink(path.c_str());
  if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.get(), 16) != 0) {
    std::fprintf(stderr, "tailwick-listen: cannot listen at %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 1;
  }
  std::printf("listening at %s\n", path.c_str());
  std::fflush(stdout);

  for (long received = 0; limit == 0 || received < limit;) {
    tailwick::UniqueFd connection(::accept(listener.get(), nullptr, nullptr));
    if (!connection.valid()) continue;
    std::string line = readConnection(connection.get());
    if (line.empty()) continue;  // a ping
    ++received;
    if (line.back() == '\n') line.pop_back();
    const tailwick::Result<IPCMessage> decoded = IPCMessage::decode(line);
    std::printf("pet <- %s\n       %s\n", line.c_str(),
                decoded.ok() ? describe(*decoded).c_str()
                             : ("not understood: " + decoded.description()).c_str());
    std::fflush(stdout);
  }
  ::unlink(path.c_str());
  return 0;
}
