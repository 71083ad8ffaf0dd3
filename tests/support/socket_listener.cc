#include "support/socket_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tailwick::testing {

SocketListener::SocketListener(std::string path) : path_(std::move(path)) {
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (listenFd_ < 0 || path_.size() >= sizeof address.sun_path) throw std::runtime_error("socket");
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
  ::unlink(path_.c_str());
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 64) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error("bind/listen: " + std::string(std::strerror(errno)));
  }
  thread_ = std::thread([this] { serve(); });
}

SocketListener::~SocketListener() {
  (void)::write(stopPipe_[1], "x", 1);
  thread_.join();
  ::close(listenFd_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
  ::unlink(path_.c_str());
}

void SocketListener::serve() {
  for (;;) {
    pollfd watched[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) continue;
    if (watched[1].revents) return;
    const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Read until the client closes, like the pet, which takes one line per connection.
    std::string bytes;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(connection, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(connection);
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(bytes));
    changed_.notify_all();
  }
}

std::vector<std::string> SocketListener::waitForConnections(std::size_t count,
                                                            std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
  return received_;
}

std::vector<std::string> SocketListener::connections() {
  std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace tailwick::testing
