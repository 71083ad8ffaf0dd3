// `tailwick-pet settings` as a desktop application: one settings window per session. A second
// request while one is open raises that window (through the session bus, as GTK applications
// find each other; without a session bus each request opens a window of its own).
#pragma once

#include <filesystem>

#include "tailwick/pet/spec_loader.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

// The application's name on the session bus.
inline constexpr const char* kSettingsApplicationID = "app.tailwick.Settings";

// Opens the display and runs the window until it is closed. Fails with openDesktop()'s
// description when there is no display.
Status runSettingsApp(const LoadedSpecs& specs, const std::filesystem::path& profilePath);

// Starts `tailwick-pet settings` from this process's own executable as a process of its own (no
// shell between), as the dog's menu does. Fails with "Cannot open the settings: <reason>".
Status startSettingsProcess();

}  // namespace tailwick::app
