#include "tailwick/platform/stdin_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace tailwick::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until `fd` is readable or hung up. A signal does not cut the wait short: it resumes
// with the time that is left.
bool waitReadable(int fd, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    return (entry.revents & (POLLIN | POLLHUP)) != 0;
  }
}

ssize_t readRetrying(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

}  // namespace

std::string readAvailableData(int fd, std::size_t maxBytes, int firstTimeoutMs) {
  std::string collected;
  if (::isatty(fd)) return collected;

  int timeoutMs = firstTimeoutMs;
  char chunk[kReadChunkBytes];
  while (collected.size() < maxBytes) {
    if (!waitReadable(fd, timeoutMs)) break;
    const std::size_t want = std::min(kReadChunkBytes, maxBytes - collected.size());
    const ssize_t got = readRetrying(fd, chunk, want);
    if (got <= 0) break;
    collected.append(chunk, static_cast<std::size_t>(got));
    timeoutMs = kLaterWaitMilliseconds;
  }
  return collected;
}

std::string readStdinData(std::size_t maxBytes, int firstTimeoutMs) {
  return readAvailableData(STDIN_FILENO, maxBytes, firstTimeoutMs);
}

}  // namespace tailwick::platform
