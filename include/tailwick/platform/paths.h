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

// The per-user configuration folder: $XDG_CONFIG_HOME when set and absolute, else ~/.config.
std::filesystem::path configurationDirectory();

// The folder "Tailwick" inside the configuration folder: the profile and the defaults store.
std::filesystem::path tailwickConfigDirectory();

// The per-user state folder: $XDG_STATE_HOME when set and absolute, else ~/.local/state.
std::filesystem::path stateDirectory();

}  // namespace tailwick::platform
