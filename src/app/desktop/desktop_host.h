// Starting the pet on the desktop: whether a display can be reached, and the run of the pet in
// its window until it is told to stop.
#pragma once

#include "commands/command.h"
#include "runtime/pet_runtime.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

// Opens the user's display for GTK: X11 first (there the dog can stay on top, go where it is put
// and see typing in every window), then Wayland. Fails with why not: no DISPLAY or
// WAYLAND_DISPLAY, or a display that does not open. Call it once, before hostOnDesktop.
Status openDesktop();

// Runs the pet in its window until Quit, a quit signal or the window is closed; 0, or 1 with one
// line on the error stream when the runtime cannot start. A display that goes away ends the
// process at once with one line and status 1; the socket file is removed on every way out.
int hostOnDesktop(CommandStreams& streams, RuntimeOptions options);

}  // namespace tailwick::app
