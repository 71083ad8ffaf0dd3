#include "reminders_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

namespace tailwick::reminders_file {
namespace {

constexpr std::chrono::milliseconds kLockRetryPause{5};

Error systemError(std::string_view action, const std::filesystem::path& path, int error) {
  return Error{"Cannot " + std::string(action) + " " + path.string() + ": " +
               std::error_code(error, std::generic_category()).message()};
}

bool sameTime(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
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

}  // namespace tailwick::reminders_file
