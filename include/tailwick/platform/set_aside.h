// Moving a file that cannot be used out of the way, so that the data in it is kept rather than
// overwritten: the reminders store does it before replacing an unreadable reminders.json, and
// `tailwick-pet profile reset` does it to the profile.
#pragma once

#include <filesystem>
#include <optional>

#include "tailwick/platform/result.h"

namespace tailwick::platform {

// Renames the entry at `path` to "<name>.invalid-<its modification time, UTC>" beside it, for
// example reminders.json.invalid-20250305T143000Z, adding "-2", "-3", ... when that name is taken;
// an existing file is never replaced. Gives the new path, or nothing when no entry is there.
// Fails with "Cannot move aside <path>: <reason>".
Result<std::optional<std::filesystem::path>> setAside(const std::filesystem::path& path);

}  // namespace tailwick::platform
