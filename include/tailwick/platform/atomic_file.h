// Whole-file reads and replacements of files that people and other programs edit too: the AI
// tools' configuration files and the system's own hook files.
//
// A replacement is atomic: a reader (or a process killed halfway) sees either the old file or the
// new one, never a mix. The replaced file keeps its permission bits and, where the caller may set
// it, its owner; a path that is a symbolic link stays a link, and the file it points to is the
// one replaced, so files kept in a dotfile repository stay there.
//
// Failures carry "<what> <path>: <system's reason>", for example
// "Cannot read /home/u/.claude/settings.json: Permission denied". Nothing here throws; all of it
// may be called from any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tailwick/platform/result.h"

namespace tailwick::platform {

// The whole content of the file at `path`, symbolic links followed. Nothing (not a failure) when
// no file is there: no entry, a link that points nowhere, or a parent that is not a folder.
// Fails for a folder, a file that cannot be opened or read, and a link loop.
Result<std::optional<std::string>> readWholeFile(const std::filesystem::path& path);

// Creates `directory` and every missing folder above it; succeeds when it exists already.
Status createDirectories(const std::filesystem::path& directory);

// Replaces the file at `path` (or, when `path` is a symbolic link, the file at the end of the
// link chain) with `contents`: a uniquely named temporary file is created exclusively in the same
// folder with owner-only access, written in full, given the old file's permission bits and owner
// (new files get 0666 less the umask), flushed to disk and renamed over the target. On failure
// the temporary file is removed and the old file is untouched. The parent folder must exist.
Status replaceFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Deletes the directory entry at `path`; a symbolic link is removed, not the file it points to.
Status removeFile(const std::filesystem::path& path);

}  // namespace tailwick::platform
