// What the reminders store does to its file beyond reading and replacing it: telling whether the
// file changed since it was last seen, and locking it against other processes for the length of a
// change. An unreadable file is moved out of the way with platform::setAside.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

#include "tailwick/platform/result.h"
#include "tailwick/platform/unique_fd.h"

namespace tailwick::reminders_file {

// Which file stands at a path, well enough to notice that it was replaced or rewritten.
struct FileIdentity {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  std::intmax_t size = 0;
  std::timespec modified{};
  std::timespec changed{};

  bool operator==(const FileIdentity& other) const;
};

// The identity of the file at `path` (links followed); nothing when no file is there.
Result<std::optional<FileIdentity>> identityOf(const std::filesystem::path& path);

// An exclusive advisory lock (flock) on a lock file, held until the object is destroyed. Every
// process and every store object that changes the same reminders file takes it, so one
// read-change-write never interleaves with another.
class FileLock {
 public:
  // Creates the lock file when needed and waits for the lock at most `patience`; fails with
  // "Cannot lock <path>: <reason>".
  static Result<FileLock> acquire(const std::filesystem::path& lockFile,
                                  std::chrono::milliseconds patience);

 private:
  explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

}  // namespace tailwick::reminders_file
