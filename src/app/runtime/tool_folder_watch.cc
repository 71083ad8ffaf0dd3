#include "tool_folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <system_error>

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;

// An entry made, removed or renamed in a watched folder, and the folder itself going.
constexpr std::uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// A watch that ended (its folder went, or the kernel dropped it) or a queue that overflowed: the
// folders are watched anew whatever the names.
constexpr std::uint32_t kRearmEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
// Room for many events per read; each is at most a header and a name.
constexpr std::size_t kReadBytes = 16 * (sizeof(inotify_event) + NAME_MAX + 1);

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

Result<std::unique_ptr<ToolFolderWatch>> ToolFolderWatch::start(EventManager& events, fs::path home,
                                                                std::vector<fs::path> places,
                                                                std::function<void()> changed) {
  UniqueFd fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!fd.valid()) {
    return Error{std::string("cannot watch for new AI tools: ") + std::strerror(errno)};
  }
  std::unique_ptr<ToolFolderWatch> watch(
      new ToolFolderWatch(std::move(home), std::move(places), std::move(changed), std::move(fd)));
  watch->arm();
  watch->watcher_ = std::make_unique<FDWatcher>(events, watch->fd_.get(),
                                                [self = watch.get()] { self->onReadable(); });
  return watch;
}

ToolFolderWatch::ToolFolderWatch(fs::path home, std::vector<fs::path> places,
                                 std::function<void()> changed, UniqueFd fd)
    : home_(std::move(home)),
      places_(std::move(places)),
      changed_(std::move(changed)),
      fd_(std::move(fd)) {}

// Closing the descriptor ends every watch on it.
ToolFolderWatch::~ToolFolderWatch() = default;

std::map<fs::path, std::set<std::string>> ToolFolderWatch::watched() const {
  std::map<fs::path, std::set<std::string>> watched;
  for (const auto& [descriptor, folder] : folders_) {
    watched[folder.path].insert(folder.names.begin(), folder.names.end());
  }
  return watched;
}

void ToolFolderWatch::arm() {
  // Every folder that exists on the way down to each place, with the next name on the way.
  std::map<fs::path, std::set<std::string>> wanted;
  for (const fs::path& place : places_) {
    fs::path folder = home_;
    for (const fs::path& name : place) {
      if (!isFolder(folder)) break;
      wanted[folder].insert(name.string());
      folder /= name;
    }
  }
  std::map<int, Folder> armed;
  for (auto& [path, names] : wanted) {
    // A folder watched already keeps its descriptor.
    const int descriptor =
        ::inotify_add_watch(fd_.get(), path.c_str(), kWatchedEvents | IN_ONLYDIR);
    if (descriptor < 0) continue;
    Folder& folder = armed[descriptor];
    folder.path = path;
    folder.names.insert(names.begin(), names.end());
  }
  for (const auto& [descriptor, folder] : folders_) {
    // A watch whose folder went has ended already; removing it again only fails.
    if (!armed.contains(descriptor)) ::inotify_rm_watch(fd_.get(), descriptor);
  }
  folders_ = std::move(armed);
}

bool ToolFolderWatch::matters(int descriptor, std::uint32_t mask, const char* name) const {
  if (mask & IN_Q_OVERFLOW) return true;
  const auto found = folders_.find(descriptor);
  // Events of a watch removed a moment ago.
  if (found == folders_.end()) return false;
  if (mask & kRearmEvents) return true;
  return *name && found->second.names.contains(std::string_view(name));
}

void ToolFolderWatch::onReadable() {
  alignas(inotify_event) char buffer[kReadBytes];
  bool relevant = false;
  for (;;) {
    const ssize_t got = ::read(fd_.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // drained (EAGAIN), or nothing more to be had
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      relevant = matters(event->wd, event->mask, event->len ? event->name : "") || relevant;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (!relevant) return;
  arm();
  changed_();
}

}  // namespace tailwick::app
