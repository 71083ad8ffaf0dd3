// GLib's main loop (and so GTK's) driving the pet runtime's event world.
//
// The runtime waits with its own EventManager, which knows nothing of GLib. On the desktop GTK
// owns the thread's loop instead, so this one GSource carries the runtime into it: before each
// wait it hands GLib the manager's watched descriptors (again whenever the set changed) and a
// time-out until the front end's next deadline; after the wait it runs the handlers of the
// descriptors found ready, then calls `onDeadline` once the deadline has come. The socket, its
// connections and the signal pipe are thus read between GTK's own events, never by a second
// thread, and the runtime stays free of GLib.
//
// Lives on the thread of the default main context; destroying it takes the source out of the loop.
#pragma once

#include <functional>

#include "runtime/event_manager.h"

typedef struct _GSource GSource;

namespace tailwick::app {

class GLibEventSource {
 public:
  using Deadline = std::function<Clock::time_point()>;

  GLibEventSource(EventManager& events, Deadline deadline, std::function<void()> onDeadline);
  ~GLibEventSource();
  GLibEventSource(const GLibEventSource&) = delete;
  GLibEventSource& operator=(const GLibEventSource&) = delete;

 private:
  struct Glue;
  friend struct Glue;

  EventManager& events_;
  Deadline deadline_;
  std::function<void()> onDeadline_;
  GSource* source_ = nullptr;
};

}  // namespace tailwick::app
