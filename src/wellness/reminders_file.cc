#include "reminders_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

namespace tailwick::reminders_file {
namespace {

constexpr std::chrono::milliseconds kLockRetryPause{5};
// Enough to step past any number of earlier set-aside files a person keeps around.
constexpr int kSetAsideAttempts = 1000;

Error systemError(std::string_view action, const std::filesystem::path& path, int error) {
  return Error{"Cannot " + std::string(action) + " " + path.string() + ": " +
               std::error_code(error, std::generic_category()).message()};
}

bool sameTime(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// "yyyyMMddTHHmmssZ": the ISO 8601 basic form, with no character a file name would mind.
std::string fileNameStamp(std::time_t time) {
  std::tm fields{};
  if (!::gmtime_r(&time, &fields)) return "unknown-time";
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &fields);
  return text;
}

// Renames `from` to `to` unless `to` exists; false (and nothing renamed) when it does.
Result<bool> renameUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // File systems without the flag refuse it; fall through to the check below.
  if (errno != EINVAL && errno != ENOSYS) return systemError("move aside", from, errno);
#endif
  struct stat status {};
  if (::lstat(to.c_str(), &status) == 0) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) return systemError("move aside", from, errno);
  return true;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

Result<std::optional<FileIdentity>> identityOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<FileIdentity>();
    return systemError("read", path, errno);
  }
  return std::optional<FileIdentity>(FileIdentity{
      .device = static_cast<std::uintmax_t>(status.st_dev),
      .inode = static_cast<std::uintmax_t>(status.st_ino),
      .size = static_cast<std::intmax_t>(status.st_size),
      .modified = status.st_mtim,
      .changed = status.st_ctim,
  });
}

Result<FileLock> FileLock::acquire(const std::filesystem::path& lockFile,
                                   std::chrono::milliseconds patience) {
  UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!fd.valid()) return systemError("lock", lockFile, errno);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return FileLock(std::move(fd));
    if (errno != EWOULDBLOCK && errno != EINTR) return systemError("lock", lockFile, errno);
    // A holder that never lets go (a stopped process) must not hang the caller.
    if (std::chrono::steady_clock::now() >= deadline) {
      return Error{"Cannot lock " + lockFile.string() + ": another process holds it"};
    }
    std::this_thread::sleep_for(kLockRetryPause);
  }
}

Result<std::optional<std::filesystem::path>> setAside(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::filesystem::path>();
    return systemError("move aside", path, errno);
  }
  const std::string stem = path.filename().string() + ".invalid-" + fileNameStamp(status.st_mtime);
  for (int attempt = 1; attempt <= kSetAsideAttempts; ++attempt) {
    std::filesystem::path target = path;
    target.replace_filename(attempt == 1 ? stem : stem + "-" + std::to_string(attempt));
    Result<bool> moved = renameUnlessTaken(path, target);
    if (!moved.ok()) return moved.error();
    if (*moved) return std::optional<std::filesystem::path>(std::move(target));
  }
  return systemError("move aside", path, EEXIST);
}

}  // namespace tailwick::reminders_file
