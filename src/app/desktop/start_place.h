// Where the desktop pet's window starts: where the dog was left (the feet kept in the window
// position file), else near the bottom right corner of the main monitor's work area; kept on the
// screen either way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "desktop/desktop_geometry.h"

namespace tailwick::app {

struct StartPlace {
  Point origin;
  // Why the remembered place was not taken, when its file did not read.
  std::optional<std::string> problem;
};

// For a window of `layout` on GDK's default display, with the place remembered at
// `positionPath`.
StartPlace startPlace(const WindowLayout& layout, const std::filesystem::path& positionPath);

}  // namespace tailwick::app
