// tailwick-pet profile [set KEY=VALUE... | reset]: shows the effective profile, or changes fields
// of it with the profile's own rules and saves it, so a pet can be dressed without a settings
// screen. A value the pet would ignore (an unknown breed, choice or colour) is refused with
// nothing written; a value the profile clamps is saved clamped, with a line saying so on the
// error stream. `reset` moves the profile file aside, so the pet starts from the defaults; a
// file that does not read is reported with that way out.
//
// Setting launchAtLogin switches the autostart entry with it, the entry first (see
// desktop/login_start.h): when either file cannot be written, neither changes.
#pragma once

#include <string_view>

#include "command.h"

namespace tailwick::app {

// The way out offered for a profile file that does not read.
inline constexpr std::string_view kProfileResetHint =
    "run 'tailwick-pet profile reset' to move it aside and start from defaults";

int runProfile(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
