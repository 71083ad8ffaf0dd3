#include "desktop_host.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "desktop/desktop_pet.h"
#include "desktop/window_position_file.h"
#include "runtime/process_signals.h"
#include "status/pet_presence.h"

// Xlib names its status type with a macro, which would hide ours.
#undef Status

namespace tailwick::app {
namespace {

constexpr char kDisplayLost[] = "tailwick-pet: the connection to the display was lost\n";

// Xlib calls this when the display's connection breaks and ends the process when it returns, so
// it tidies up as a crash would (with calls safe at any moment), says so and ends.
int onDisplayLost(Display*) {
  emergency::run();
  [[maybe_unused]] const ssize_t ignored =
      ::write(STDERR_FILENO, kDisplayLost, sizeof kDisplayLost - 1);
  ::_exit(1);
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The pet draws with cairo alone. Unless told otherwise, GDK looks for OpenGL when it opens the
// display, which on a display where no GTK program ran before loads the whole GL driver and more
// than doubles the pet's memory; the user's own GDK_GL is left as it is.
constexpr char kGLVariable[] = "GDK_GL";
constexpr char kGLOff[] = "disable";

}  // namespace

Status openDesktop() {
  const std::string x11 = environment("DISPLAY");
  const std::string wayland = environment("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty()) {
    return Error{"no display to show the pet on (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
  }
  g_set_prgname("tailwick");
  gdk_set_allowed_backends("x11,wayland");
  const bool glChosen = std::getenv(kGLVariable) != nullptr;
  if (!glChosen) ::setenv(kGLVariable, kGLOff, 0);
  const bool opened = gtk_init_check(nullptr, nullptr);
  // Read at the start only; programs the pet starts get the user's environment.
  if (!glChosen) ::unsetenv(kGLVariable);
  if (!opened) return Error{"cannot open the display " + (x11.empty() ? wayland : x11)};
  // After the start: GTK's own start replaces an earlier class without freeing it. Windows take
  // the class when they are made.
  gdk_set_program_class("Tailwick");
  return success();
}

int hostOnDesktop(CommandStreams& streams, RuntimeOptions options) {
  EventManager events;
  Result<PetHost> host = startPetHost(events, std::move(options));
  if (!host.ok()) return fail(streams, host.description());

  GdkDisplay* display = gdk_display_get_default();
  DesktopOptions desktop;
  desktop.positionPath = defaultWindowPositionPath();
  if (GDK_IS_X11_DISPLAY(display)) {
    XSetIOErrorHandler(onDisplayLost);
    desktop.x11Display = gdk_display_get_name(display);
  }
  DesktopPet pet(events, *host->runtime, *host->signals, std::move(desktop));
  // Only here is there a menu to wire a tool from.
  host->runtime->scoutNewTools(events, NewToolScout::Options::standard());
  PetPresenceNote note(
      petPresencePath(),
      PetPresence{"desktop", pet.seesTyping(), pet.typingNote(), {}, pet.panelIcon()});
  pet.whenPanelIconChanges(
      [&note](const PanelIconPresence& panelIcon) { note.setPanelIcon(panelIcon); });
  pet.afterEachFrame([&note, &runtime = *host->runtime](Clock::time_point now) {
    note.update(runtime.agentSessions(), now, std::chrono::system_clock::now());
  });
  pet.run();
  return 0;
}

}  // namespace tailwick::app
