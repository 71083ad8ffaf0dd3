// The pet's desktop entry (the freedesktop.org file that menus and session managers start
// programs from): the one installed with the package, and the one `tailwick-pet autostart on`
// puts in $XDG_CONFIG_HOME/autostart (or ~/.config/autostart).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "tailwick/platform/result.h"

namespace tailwick::app {

// The name of the icon the entries show (installed in the hicolor theme).
inline constexpr std::string_view kIconName = "tailwick";

// One argument of an Exec line: as it is when it needs no quoting, else in double quotes with
// `"`, back-quote, `$` and `\` escaped by a backslash; then `%` doubled (it starts field codes)
// and the string escapes of the file applied (a backslash doubled, line breaks as \n).
std::string execArgument(std::string_view argument);

// The entry that starts `command` (program first), with a "Settings" action that runs the same
// program's settings window. An autostart entry says so to the session.
std::string desktopEntryText(std::span<const std::string> command, bool autostart);

std::filesystem::path autostartEntryPath();

// Writes the autostart entry starting `executable` with "run --desktop" (creating the folder).
Status enableAutostart(const std::filesystem::path& executable);
// Removes the autostart entry; succeeds when there is none (nor a folder that could hold one).
Status disableAutostart();

}  // namespace tailwick::app
