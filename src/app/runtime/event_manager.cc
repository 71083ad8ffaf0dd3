#include "event_manager.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace tailwick::app {

FDWatcher::FDWatcher(EventManager& manager, int fd, std::function<void()> onReadable)
    : manager_(manager),
      fd_(fd),
      onReadable_(std::make_shared<const std::function<void()>>(std::move(onReadable))) {
  manager_.watchers_.push_back(this);
}

FDWatcher::~FDWatcher() { std::erase(manager_.watchers_, this); }

void EventManager::handleNextEvents(std::optional<Clock::time_point> deadline) {
  std::vector<pollfd> polled;
  polled.reserve(watchers_.size());
  for (const FDWatcher* watcher : watchers_) polled.push_back({watcher->fd(), POLLIN, 0});

  for (;;) {
    int timeoutMs = -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      timeoutMs = static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
    }
    const int ready = ::poll(polled.data(), polled.size(), timeoutMs);
    if (ready > 0) break;
    if (ready == 0 || errno != EINTR) return;
    if (deadline && Clock::now() >= *deadline) return;
  }

  // Handlers may add or remove watchers, so each ready descriptor's watcher is looked up again.
  for (const pollfd& entry : polled) {
    if (entry.revents == 0) continue;
    const auto found = std::find_if(watchers_.begin(), watchers_.end(),
                                    [&](const FDWatcher* w) { return w->fd() == entry.fd; });
    if (found == watchers_.end()) continue;
    const auto handler = (*found)->onReadable_;
    (*handler)();
  }
}

}  // namespace tailwick::app
