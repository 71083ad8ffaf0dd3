// The user's profile on disk: $XDG_CONFIG_HOME/Tailwick/profile.json (or ~/.config/...).
//
// A missing file means the default profile. The file is looked at again whenever it changes
// (its size, time or identity), so an edit or a `tailwick-pet profile set` reaches a running pet;
// a file that does not read keeps the last good profile, and its problem is reported once (until
// the file changes again). Saving replaces the file atomically in the project's JSON layout.
//
// Not thread-safe; the host keeps one on its loop's thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tailwick/platform/result.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick::app {

class ProfileFile {
 public:
  explicit ProfileFile(std::filesystem::path path = defaultPath());

  static std::filesystem::path defaultPath();
  const std::filesystem::path& path() const { return path_; }

  struct Refresh {
    bool changed = false;                // current() holds a new profile
    std::optional<std::string> problem;  // the file changed and could not be read
    bool reread = false;                 // the file was new to this reader and was read
  };
  // Looks at the file; reads it when it is not the version seen last.
  Refresh refresh();

  const DogProfile& current() const { return current_; }

  // Writes `profile` (creating the folder) and makes it current.
  Status save(const DogProfile& profile);

 private:
  struct Version {
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t inode = 0;
    bool operator==(const Version&) const = default;
  };
  Version look() const;

  std::filesystem::path path_;
  DogProfile current_;
  std::optional<Version> seen_;
};

// Reads a profile file: the defaults when there is none, else the decoded file, or fails with
// "<path>: <reason>".
Result<DogProfile> readProfileFile(const std::filesystem::path& path);

// Starts the profile over from the defaults, whatever the file holds: moves the file at `path`
// aside as "<name>.invalid-<its modification time, UTC>" (see platform::setAside) and writes
// nothing in its place, since a missing file reads as the defaults. Gives where the file went,
// nothing when there was none; fails with "Cannot move aside <path>: <reason>".
Result<std::optional<std::filesystem::path>> resetProfileFile(const std::filesystem::path& path);

}  // namespace tailwick::app
