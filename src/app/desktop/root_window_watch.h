// What the pet window learns from the X11 root window instead of asking the server again and
// again: that the work areas may have changed (the window manager's _NET_WORKAREA, GTK's own
// per-monitor areas, or another workspace shown), that the window manager changed, and, while
// asked to, that another window was mapped or raised right above the pet's.
//
// Events the root window sends only because of this watch are taken out of GTK's way. On the GTK
// thread; lives no longer than the window it watches for.
#pragma once

#include <gdk/gdk.h>

#include <functional>
#include <memory>

namespace tailwick::app {

class RootWindowWatch {
 public:
  struct Handlers {
    std::function<void()> workAreasChanged;
    std::function<void()> windowManagerChanged;
    // Another window now covers the watched one (only while stacking is watched).
    std::function<void()> covered;
  };

  // Null where `window` is not an X11 window.
  static std::unique_ptr<RootWindowWatch> open(GdkWindow* window, Handlers handlers);
  ~RootWindowWatch();
  RootWindowWatch(const RootWindowWatch&) = delete;
  RootWindowWatch& operator=(const RootWindowWatch&) = delete;

  // Starts or stops reporting windows mapped or restacked above the watched one (every window
  // moved on the screen wakes the pet while this is on).
  void watchStacking(bool watch);
  // The watched window was given another parent (a window manager's frame, or none).
  void reparented();

 private:
  RootWindowWatch(GdkWindow* window, Handlers handlers);
  static GdkFilterReturn onRootEvent(GdkXEvent*, GdkEvent*, gpointer);
  void select();
  void findTopLevel();

  GdkWindow* window_;
  GdkWindow* root_;
  Handlers handlers_;
  GdkEventMask rootEventsBefore_;
  bool stacking_ = false;
  // The watched window's ancestor that is a child of the root: itself, or its frame.
  unsigned long topLevel_ = 0;
};

}  // namespace tailwick::app
