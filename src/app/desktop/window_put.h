// Putting the pet's pictures and outlines straight into its X11 window, one request each, instead
// of through GTK's drawing cycle (which paints into a buffer of its own first, on the next tick of
// its frame clock, and paints again after each change of the window's shape and for every Expose
// the server sends back for it).
//
// The window's Expose events are then answered here too: the server reports with each event the
// last request of ours it had carried out when it made it, so an event made before a put that
// covers the whole window asks for nothing more.
#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include <memory>

#include "desktop/cairo_handles.h"
#include "desktop/silhouette.h"

namespace tailwick::app {

class WindowPut {
 public:
  // Null where `window` is not an X11 window (on Wayland GTK draws).
  static std::unique_ptr<WindowPut> open(GdkWindow* window);
  ~WindowPut();
  WindowPut(const WindowPut&) = delete;
  WindowPut& operator=(const WindowPut&) = delete;

  // Puts `picture` (premultiplied ARGB32 in the window's device pixels) at the window's top left
  // corner in place of what was there, its alpha scaled by `opacity` below 1: only the part
  // within the outline `bounding` (in points of `scale` device pixels), as nothing outside it
  // shows. (A whole picture sent through the display's socket would not fit in at once, and
  // waiting for the server to take it costs wake-ups.)
  void put(cairo_surface_t* picture, double opacity, const Silhouette& bounding, int scale);

  // Cuts the window's outline (`bounding`), or else the part taking clicks, to `silhouette` (in
  // points of `scale` device pixels).
  void shapeTo(bool bounding, const Silhouette& silhouette, int scale);

  // Stops the window's visibility events, which nothing here follows and the server sends anew
  // (as covered, then as not) after many changes of the outline; again whenever GTK chose them
  // again, at a round trip each time.
  void ignoreVisibility();

  // Whether an Expose event the server made after `serial` of our requests is already painted
  // over by a later put.
  bool paintedAfter(unsigned long serial) const;

 private:
  struct X11;
  explicit WindowPut(std::unique_ptr<X11> x11);

  std::unique_ptr<X11> x11_;
  // The picture with the opacity applied, kept for the next one.
  CairoSurface faded_;
};

}  // namespace tailwick::app
