#include "tailwick/platform/set_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>

namespace tailwick::platform {
namespace {

// Enough to step past any number of earlier set-aside files a person keeps around.
constexpr int kSetAsideAttempts = 1000;

Error moveError(const std::filesystem::path& path, int error) {
  return Error{"Cannot move aside " + path.string() + ": " +
               std::error_code(error, std::generic_category()).message()};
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
  if (errno != EINVAL && errno != ENOSYS) return moveError(from, errno);
#endif
  struct stat status {};
  if (::lstat(to.c_str(), &status) == 0) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) return moveError(from, errno);
  return true;
}

}  // namespace

Result<std::optional<std::filesystem::path>> setAside(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::filesystem::path>();
    return moveError(path, errno);
  }
  const std::string stem = path.filename().string() + ".invalid-" + fileNameStamp(status.st_mtime);
  for (int attempt = 1; attempt <= kSetAsideAttempts; ++attempt) {
    std::filesystem::path target = path;
    target.replace_filename(attempt == 1 ? stem : stem + "-" + std::to_string(attempt));
    Result<bool> moved = renameUnlessTaken(path, target);
    if (!moved.ok()) return moved.error();
    if (*moved) return std::optional<std::filesystem::path>(std::move(target));
  }
  return moveError(path, EEXIST);
}

}  // namespace tailwick::platform
