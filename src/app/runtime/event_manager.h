// The host's event loop: one poll over every watched descriptor, with a deadline for the next
// frame. Watchers are RAII objects: a watcher registers itself for as long as it lives, so a
// connection that closes simply destroys its watcher.
//
// Single-threaded: the manager and its watchers belong to the thread that runs the loop. A
// handler may create and destroy watchers, its own included.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tailwick::app {

using Clock = std::chrono::steady_clock;

class FDWatcher;

class EventManager {
 public:
  EventManager() = default;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // Waits until a watched descriptor is readable or `deadline` passes (none: wait for ever), then
  // runs the handler of each ready watcher that is still registered. Retries poll on EINTR only
  // until the deadline; returns early when poll fails otherwise.
  void handleNextEvents(std::optional<Clock::time_point> deadline);

 private:
  friend class FDWatcher;
  std::vector<FDWatcher*> watchers_;
};

class FDWatcher {
 public:
  // `onReadable` runs when `fd` is readable, hung up or in error. The descriptor stays the
  // caller's: the watcher never closes it.
  FDWatcher(EventManager& manager, int fd, std::function<void()> onReadable);
  ~FDWatcher();
  FDWatcher(const FDWatcher&) = delete;
  FDWatcher& operator=(const FDWatcher&) = delete;

  int fd() const { return fd_; }

 private:
  friend class EventManager;
  EventManager& manager_;
  int fd_;
  // Shared with a running dispatch, so a handler may destroy its own watcher.
  std::shared_ptr<const std::function<void()>> onReadable_;
};

}  // namespace tailwick::app
