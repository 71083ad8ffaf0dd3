// Tells when entries appear or go at given places below the home folder, without polling: one
// inotify descriptor, watched by the event loop, on the home folder and on every folder that
// exists on the way down to a place (for ".codeium/windsurf": home, then ~/.codeium once it is
// there). Each watched folder is watched for the next name on the way only; events for any other
// name in it (a home folder sees many) are passed over after a comparison of names. Whenever
// one of the watched names comes or goes, the folders are watched anew (a folder made, removed or
// made again is followed) and then `changed` runs, so that a look the handler takes sees
// everything that happened before it and misses nothing that happens after.
//
// Single-threaded, on the EventManager's thread. `changed` may not destroy the watch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "event_manager.h"
#include "tailwick/platform/result.h"
#include "tailwick/platform/unique_fd.h"

namespace tailwick::app {

class ToolFolderWatch {
 public:
  // `places` are relative to `home`, one or more names deep. Fails with "cannot watch for new AI
  // tools: <system's reason>" when there is no inotify descriptor to be had; a folder that cannot
  // be watched (no permission) is left out.
  static Result<std::unique_ptr<ToolFolderWatch>> start(EventManager& events,
                                                        std::filesystem::path home,
                                                        std::vector<std::filesystem::path> places,
                                                        std::function<void()> changed);
  ~ToolFolderWatch();
  ToolFolderWatch(const ToolFolderWatch&) = delete;
  ToolFolderWatch& operator=(const ToolFolderWatch&) = delete;

  // The folders watched now, each with the names it is watched for, in path order.
  std::map<std::filesystem::path, std::set<std::string>> watched() const;

 private:
  struct Folder {
    std::filesystem::path path;
    std::set<std::string, std::less<>> names;  // looked up with the event's name as it comes
  };
  ToolFolderWatch(std::filesystem::path home, std::vector<std::filesystem::path> places,
                  std::function<void()> changed, UniqueFd fd);
  void arm();
  void onReadable();
  bool matters(int descriptor, std::uint32_t mask, const char* name) const;

  std::filesystem::path home_;
  std::vector<std::filesystem::path> places_;
  std::function<void()> changed_;
  UniqueFd fd_;
  std::map<int, Folder> folders_;  // by watch descriptor
  std::unique_ptr<FDWatcher> watcher_;
};

}  // namespace tailwick::app
