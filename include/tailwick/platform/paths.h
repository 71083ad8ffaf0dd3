// Where the system's per-user files live.
#pragma once

#include <filesystem>

namespace tailwick::platform {

// $HOME when set and not empty, else the password-database entry of the current user, else "/".
std::filesystem::path homeDirectory();

// The per-user application data folder: $XDG_DATA_HOME when set and absolute, else
// ~/.local/share (on macOS ~/Library/Application Support).
std::filesystem::path applicationSupportDirectory();

// The folder "Tailwick" inside the application data folder; it holds the socket and the
// reminders file. Nothing here creates it.
std::filesystem::path tailwickDataDirectory();

}  // namespace tailwick::platform
