// Where the user left the dog: $XDG_STATE_HOME/Tailwick/window.json (or ~/.local/state/...), the
// point under the middle of the dog's feet in the desktop's logical pixels:
//   { "centerX" : 1800, "bottomY" : 1040 }
// Read at start and written, atomically, whenever a drag ends and when the pet quits.
#pragma once

#include <filesystem>
#include <optional>

#include "desktop/desktop_geometry.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

std::filesystem::path defaultWindowPositionPath();

// The remembered point; nothing when there is no file. Fails with "<path>: <reason>" for a file
// that cannot be read or is not such a document (integers of at most a million in size).
Result<std::optional<Point>> readWindowPosition(const std::filesystem::path& path);

// Creates the folder when missing and replaces the file.
Status writeWindowPosition(const std::filesystem::path& path, Point feet);

}  // namespace tailwick::app
