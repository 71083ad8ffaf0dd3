#include "tailwick/ipc/ipc_client.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "tailwick/platform/paths.h"

namespace tailwick::ipc {
namespace {

constexpr std::string_view kSocketFileName = "tailwick.sock";

int connectRetrying(int fd, const sockaddr_un& address) {
  for (;;) {
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (result < 0 && errno == EINTR) continue;
    return result;
  }
}

}  // namespace

std::string defaultSocketPath() {
  return (platform::tailwickDataDirectory() / kSocketFileName).string();
}

Result<UniqueFd> connectSocket(const std::string& path) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return Error{"socket() failed"};

  timeval sendTimeout{0, kSendTimeoutMicroseconds};
  (void)::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
#ifdef SO_NOSIGPIPE
  const int noSigPipe = 1;
  (void)::setsockopt(fd.get(), SOL_SOCKET, SO_NOSIGPIPE, &noSigPipe, sizeof noSigPipe);
#endif

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() + 1 > sizeof address.sun_path) return Error{"socket path too long"};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  if (connectRetrying(fd.get(), address) != 0) {
    return Error{"Tailwick is not running (could not connect to " + path + ")"};
  }
  return fd;
}

SendReport sendMessage(const IPCMessage& message, const std::string& path) {
  Result<std::string> encoded = message.encode();
  if (!encoded.ok()) return {SendOutcome::notEncoded, "failed to encode IPC payload"};
  std::string line = std::move(*encoded);
  line += '\n';

  Result<UniqueFd> socket = connectSocket(path);
  if (!socket.ok()) return {SendOutcome::notConnected, socket.description()};

#ifdef MSG_NOSIGNAL
  constexpr int kFlags = MSG_NOSIGNAL;
#else
  constexpr int kFlags = 0;
#endif
  // One write; its result is deliberately ignored: a pet that vanished mid-send is no error.
  (void)::send(socket->get(), line.data(), line.size(), kFlags);
  return {SendOutcome::sent, {}};
}

}  // namespace tailwick::ipc
