// A stand-in for the desktop pet: listens on a Unix-domain socket and records what each
// connection sent, in order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tailwick::testing {

class SocketListener {
 public:
  // Binds and listens at `path` (the parent folder must exist) and accepts in the background.
  explicit SocketListener(std::string path);
  ~SocketListener();
  SocketListener(const SocketListener&) = delete;
  SocketListener& operator=(const SocketListener&) = delete;

  // The bytes of every finished connection so far, waiting until there are at least `count` or
  // `timeout` has passed (generous by default: a loaded machine running sanitizers is slow).
  std::vector<std::string> waitForConnections(
      std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // The connections finished so far, without waiting.
  std::vector<std::string> connections();

 private:
  void serve();

  std::string path_;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace tailwick::testing
