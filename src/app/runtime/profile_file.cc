/*
 * Reads, watches and saves the dog profile as JSON, letting a file's stat data stand for its
 * contents. A refresh compares that data with what was noted last, and a difference leads to a
 * read and decode. A save notes the new data as well, so the next refresh does not take the host's
 * own write for somebody else's.
 */
#include "profile_file.h"

#include <sys/stat.h>

#include "tailwick/json/json.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"
#include "tailwick/platform/set_aside.h"

namespace tailwick::app {

Result<DogProfile> readProfileFile(const std::filesystem::path& path) {
  Result<std::optional<std::string>> bytes = platform::readWholeFile(path);
  if (!bytes.ok()) return bytes.error();
  if (!*bytes) return DogProfile{};
  Result<DogProfile> profile = decodeDogProfile(**bytes);
  if (!profile.ok()) return Error{path.string() + ": " + profile.description()};
  return profile;
}

Result<std::optional<std::filesystem::path>> resetProfileFile(const std::filesystem::path& path) {
  return platform::setAside(path);
}

ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path ProfileFile::defaultPath() {
  return platform::tailwickConfigDirectory() / "profile.json";
}

ProfileFile::Version ProfileFile::look() const {
  struct stat status {};
  // A failed stat gives a Version with `exists` false, so a file that vanishes differs from the
  // one seen and counts as a change.
  if (::stat(path_.c_str(), &status) != 0) return {};
  return Version{
      true, static_cast<std::uintmax_t>(status.st_size),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
      static_cast<std::uint64_t>(status.st_ino)};
}

ProfileFile::Refresh ProfileFile::refresh() {
  const Version version = look();
  if (seen_ && *seen_ == version) return {};
  // Noted before the read: a file that fails to decode is not tried again until it changes, and a
  // write landing between the stat and the read still shows as a new version next time.
  seen_ = version;
  Result<DogProfile> read = readProfileFile(path_);
  if (!read.ok()) return {false, read.description(), true};
  const bool changed = !(*read == current_);
  current_ = std::move(*read);
  return {changed, std::nullopt, true};
}

Status ProfileFile::save(const DogProfile& profile) {
  Result<std::string> text = json::formatFile(toJson(profile));
  if (!text.ok()) return text.error();
  if (Status folder = platform::createDirectories(path_.parent_path()); !folder.ok()) return folder;
  if (Status written = platform::replaceFileAtomically(path_, *text); !written.ok()) return written;
  current_ = profile;
  seen_ = look();
  return success();
}

}  // namespace tailwick::app
