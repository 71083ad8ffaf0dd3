// Start at login: the autostart entry (see desktop_entry.h) and the profile's launchAtLogin are one
// switch. The entry decides what the desktop session starts; whatever changes one changes the
// other: `tailwick-pet autostart on|off`, `tailwick-pet profile set launchAtLogin=...`, the
// settings window's "Start at login", and a running pet that sees the field change in the file.
//
// When both files change, the entry goes first and the profile after it: when the entry cannot be
// written nothing has changed, and when the profile then cannot be saved the entry is put back as
// it was, so the two never part over a failed write.
//
// Failures carry the file's path and the system's reason ("Cannot write <path>: Read-only file
// system"). Nothing here needs a display. Not thread-safe: call from one thread at a time.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tailwick/platform/result.h"

namespace tailwick::app {

// This program's executable, for the entry to start. Fails with "cannot tell where tailwick-pet
// is: <reason>".
Result<std::filesystem::path> thisExecutable();

// The profile's field that is one switch with the entry.
inline constexpr std::string_view kLaunchAtLoginKey = "launchAtLogin";

// What an entry for `wanted` starts: this program when the entry is to be written (failing as
// thisExecutable does), an empty path when it goes (nothing needs one then).
Result<std::filesystem::path> programToStart(bool wanted);

// Whether the autostart entry is there, which is whether the session starts the pet.
bool loginStartEntryExists();

// Makes the entry say `wanted`: written to start `executable` with "run --desktop" (creating the
// folder), or removed (succeeding when there is none; `executable` is not looked at then).
Status applyLoginStart(bool wanted, const std::filesystem::path& executable);

// As applyLoginStart, but an entry that is there already is kept as it is, since it may start
// another tailwick-pet the user chose: for a running pet following a change made elsewhere.
Status followLoginStart(bool wanted, const std::filesystem::path& executable);

// Switches the entry with applyLoginStart, then calls `saveProfile`, which writes the profile with
// launchAtLogin set to `wanted`. Fails with the entry's failure (nothing changed, `saveProfile` not
// called) or with the profile's, after putting the entry back as it was; when even that fails,
// both reasons are given, the profile's first.
Status switchLoginStart(bool wanted, const std::filesystem::path& executable,
                        const std::function<Status()>& saveProfile);

// What `tailwick-pet status` says after "Autostart: ": on or off as the entry is; and, when the
// profile's launchAtLogin (`profileSays`, nothing when the file does not read) says otherwise, so
// and the one command that makes the entry follow the profile, for example
// "off, but launchAtLogin is true in the profile (to follow the profile: tailwick-pet autostart
// on)".
std::string loginStartStatus(bool entryThere, std::optional<bool> profileSays);
// The same for this user's entry and the profile at `profilePath`.
std::string loginStartStatus(const std::filesystem::path& profilePath);

}  // namespace tailwick::app
