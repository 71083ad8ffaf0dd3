#include "tailwick/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "tailwick/platform/unique_fd.h"

namespace tailwick::platform {
namespace {

// As many links as the kernel follows before it reports a loop.
constexpr int kMaxLinkHops = 40;
// Leaves room for the temporary name's prefix and suffix within the 255-byte name limit.
constexpr std::size_t kMaxTemporaryStem = 200;
constexpr int kTemporaryNameAttempts = 32;
constexpr std::size_t kReadChunkBytes = 65536;

Error systemError(std::string_view action, const std::filesystem::path& path, int error) {
  return Error{"Cannot " + std::string(action) + " " + path.string() + ": " +
               std::error_code(error, std::generic_category()).message()};
}

// Follows `path` through symbolic links to the entry that is not one. A missing entry ends the
// chain too: that is where a dangling link's file will be created.
Result<std::filesystem::path> endOfLinkChain(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                       '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return systemError("follow the link", current, errno);
    target.resize(static_cast<std::size_t>(length));
    // A relative target is relative to the folder holding the link.
    current = std::filesystem::path(target).is_absolute() ? std::filesystem::path(target)
                                                          : current.parent_path() / target;
  }
  return systemError("follow the link", path, ELOOP);
}

std::string randomSuffix() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(engine()));
  return text;
}

// A new file beside `target`, created exclusively so that no other process's file (or a link
// planted there) is ever written through. Hidden, so a folder listing mid-write stays tidy.
struct TemporaryFile {
  UniqueFd fd;
  std::filesystem::path path;
};

Result<TemporaryFile> createTemporaryBeside(const std::filesystem::path& target, mode_t mode) {
  const std::string stem = target.filename().string().substr(0, kMaxTemporaryStem);
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::filesystem::path candidate =
        target.parent_path() /
        ("." + stem + ".tmp-" + std::to_string(::getpid()) + "-" + randomSuffix());
    const int fd =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) return TemporaryFile{UniqueFd(fd), std::move(candidate)};
    if (errno != EEXIST) return systemError("write", target, errno);
  }
  return systemError("write", target, EEXIST);
}

Status writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Error{std::error_code(errno, std::generic_category()).message()};
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return success();
}

// Everything between creating the temporary file and renaming it; the caller removes the file
// when this fails.
Status fillAndPublish(TemporaryFile& temporary, const std::filesystem::path& target,
                      const std::optional<struct stat>& previous, std::string_view contents) {
  const int fd = temporary.fd.get();
  if (Status written = writeAll(fd, contents); !written.ok()) {
    return Error{"Cannot write " + target.string() + ": " + written.description()};
  }
  if (previous) {
    // Another user's file (an administrator editing on someone's behalf) stays theirs when the
    // system allows it; when it does not, the bits below are still kept.
    if (previous->st_uid != ::geteuid() || previous->st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd, previous->st_uid, previous->st_gid);
    }
    // After the owner, since a change of owner clears the set-id bits.
    if (::fchmod(fd, previous->st_mode & 07777) != 0) return systemError("write", target, errno);
  }
  if (::fsync(fd) != 0) return systemError("write", target, errno);
  // close is never retried, but its failure (a deferred write error) must not go unnoticed.
  if (::close(temporary.fd.release()) != 0) return systemError("write", target, errno);
  if (::rename(temporary.path.c_str(), target.c_str()) != 0) {
    return systemError("write", target, errno);
  }
  return success();
}

}  // namespace

Result<std::optional<std::string>> readWholeFile(const std::filesystem::path& path) {
  // Non-blocking, so a FIFO left at a configuration path cannot hang the caller.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>();
    return systemError("read", path, errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return systemError("read", path, errno);
  if (S_ISDIR(status.st_mode)) return systemError("read", path, EISDIR);
  if (!S_ISREG(status.st_mode)) return Error{"Cannot read " + path.string() + ": not a file"};

  std::string contents;
  contents.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[kReadChunkBytes];
  for (;;) {
    const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return systemError("read", path, errno);
    if (count == 0) break;
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  return std::optional<std::string>(std::move(contents));
}

Status createDirectories(const std::filesystem::path& directory) {
  if (directory.empty()) return success();
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    return Error{"Cannot create the folder " + directory.string() + ": " + error.message()};
  }
  return success();
}

Status replaceFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  Result<std::filesystem::path> target = endOfLinkChain(path);
  if (!target.ok()) return target.error();

  std::optional<struct stat> previous;
  if (struct stat status{}; ::stat(target->c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return systemError("write", *target, EISDIR);
    previous = status;
  }
  // While the user's content is being written the file is the owner's alone; it gets its final
  // bits only when complete. A new file is created with the usual bits, which the umask trims.
  Result<TemporaryFile> temporary = createTemporaryBeside(*target, previous ? 0600 : 0666);
  if (!temporary.ok()) return temporary.error();

  Status published = fillAndPublish(*temporary, *target, previous, contents);
  if (!published.ok()) ::unlink(temporary->path.c_str());
  return published;
}

Status removeFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) return systemError("delete", path, errno);
  return success();
}

}  // namespace tailwick::platform
