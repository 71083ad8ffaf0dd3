// The desktop pet's window: undecorated, above other windows, on every workspace, out of the
// taskbar and pager, never taking the keyboard focus, and see-through wherever the dog and its
// bubble are not.
//
// With a compositing manager the window has an RGBA visual and shows each frame's picture with
// its per-pixel alpha (and the profile's opacity). Without one the window's bounding shape is cut
// to the picture's silhouette, so the desktop shows around the dog and never a grey square. With
// one the bounding shape still follows the dog, taking in every pixel drawn at all, so that a
// compositor that draws shadows draws them around the dog rather than around a box. In both cases
// clicks are taken only on the silhouette (the input shape), updated at most ten times a second.
// The mode follows the compositor as it comes and goes. Once mapped under a compositor the
// window changes its size for a moment: a compositor may keep a shadow it made for the window
// while it was placed and sized before mapping (xcompmgr does), before it knew the window has
// alpha; a new size makes it work the shadow out again.
//
// On X11 each picture is put into the window at once, and the window's Expose events are answered
// from the picture kept, so a frame costs one paint even when its new shape uncovers parts of the
// window (on Wayland GTK draws it). Where the window manager does not keep the window above the
// others, the window raises itself as soon as another window is mapped or raised above it. On the
// GTK thread.
#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/cairo_handles.h"
#include "desktop/desktop_geometry.h"
#include "desktop/root_window_watch.h"
#include "desktop/silhouette.h"
#include "desktop/window_put.h"
#include "runtime/event_manager.h"
#include "tailwick/profile/profile_options.h"

namespace tailwick::app {

class PetWindow {
 public:
  struct Handlers {
    std::function<void(const GdkEventButton&)> pressed;
    std::function<void(const GdkEventButton&)> released;
    std::function<void(const GdkEventMotion&)> moved;
    std::function<void(const GdkEventScroll&)> scrolled;
    // Monitors came or went, or changed size: the window may need to move.
    std::function<void()> screenChanged;
    std::function<void()> closeRequested;
  };

  PetWindow(const WindowLayout& layout, Point origin, Handlers handlers);
  ~PetWindow();
  PetWindow(const PetWindow&) = delete;
  PetWindow& operator=(const PetWindow&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  const WindowLayout& layout() const { return layout_; }
  Point origin() const { return origin_; }
  int scaleFactor() const;
  // True when a compositor shows per-pixel alpha.
  bool composited() const;
  // The window manager keeps the window above the others.
  bool keptAbove() const;

  // Floating: a window the window manager keeps above the others (today's desktops keep a
  // focused full-screen window above those). Above full screen: a window no window manager
  // handles (override-redirect, as menus and notifications are), which stays over full-screen
  // windows and panels by raising itself whenever another window comes above it; being nobody's
  // to hide, it shows on every workspace. A change unmaps the window for a moment.
  void setOverlayLevel(OverlayLevel level);

  void moveTo(Point origin);
  // Takes the new size with its top left corner at `origin`. Some window managers pull a resized
  // window wholly onto the screen, so the corner is asked for again once the new size is in.
  void resize(const WindowLayout& layout, Point origin);

  // Whether a new input shape would be taken at `now` (at most ten times a second), so the caller
  // works one out only then.
  bool inputShapeDue(Clock::time_point now) const;

  // Shows `picture` (premultiplied ARGB32 at the scale factor) with `opacity` where a compositor
  // can show it. `bounding` is the window's outline (without a compositor, what is drawn at all),
  // applied at once when it changed. `input`, where clicks are taken, is applied when given and
  // changed.
  // Returns the picture shown before, for the caller to draw the next one on.
  CairoSurface show(CairoSurface picture, double opacity, const Silhouette& bounding,
                    const std::optional<Silhouette>& input, Clock::time_point now);

  // The work areas of all monitors, and the one holding `point` (or the nearest). Asking the
  // display server for them costs round trips, so they are kept until the monitors change or,
  // on X11, the root window says the work areas or the workspace shown changed.
  std::vector<Rect> workAreas() const;
  std::optional<Rect> workAreaAt(Point point) const;

 private:
  static gboolean onDraw(GtkWidget*, cairo_t*, gpointer);
  static gboolean onButtonPress(GtkWidget*, GdkEventButton*, gpointer);
  static gboolean onButtonRelease(GtkWidget*, GdkEventButton*, gpointer);
  static gboolean onMotion(GtkWidget*, GdkEventMotion*, gpointer);
  static gboolean onScroll(GtkWidget*, GdkEventScroll*, gpointer);
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer);
  static gboolean onMapped(GtkWidget*, GdkEvent*, gpointer);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState*, gpointer);
  static GdkFilterReturn onWindowEvent(GdkXEvent*, GdkEvent*, gpointer);
  void requestSize(int width, int height);
  // Sets the window's override-redirect as overrideRedirect_ says, and shows it when `show`.
  void applyOverrideRedirect(bool show);
  static gboolean onReleaseTimeout(gpointer);
  // Whether the window's parent is the root window (no window manager's frame holds it).
  bool onRoot() const;
  void ask(Point origin);
  // Watches for windows coming above this one only where the window manager does not keep it
  // above them.
  void followStacking();
  static void onScreenChanged(GdkScreen*, gpointer);
  static void onCompositedChanged(GdkScreen*, gpointer);

  void applyShape(bool bounding, const Silhouette& silhouette);

  struct MonitorArea {
    Rect monitor;
    Rect workArea;
  };
  const std::vector<MonitorArea>& monitorAreas() const;

  GtkWidget* window_ = nullptr;
  Handlers handlers_;
  WindowLayout layout_;
  Point origin_;
  std::optional<Point> asked_;  // the place last asked for
  std::optional<Point> originAfterResize_;
  // The moment's change of size after mapping under a compositor: asked for, then undone once
  // the window has taken it.
  bool sizeNudged_ = false;
  bool sizeNudgeShown_ = false;
  bool rgbaVisual_ = false;
  bool overrideRedirect_ = false;
  // While the window manager gives the window back, before it shows as nobody's: the timeout that
  // shows it anyway.
  guint releaseTimeout_ = 0;
  CairoSurface picture_;
  double opacity_ = 1;
  std::optional<Silhouette> boundingShown_;
  std::optional<Silhouette> inputShown_;
  Clock::time_point inputShownAt_{};
  std::unique_ptr<WindowPut> put_;
  // An Expose event not yet painted over came in.
  bool exposed_ = false;
  std::unique_ptr<RootWindowWatch> rootWatch_;
  mutable std::vector<MonitorArea> monitorAreas_;
  mutable bool monitorAreasKnown_ = false;
  std::vector<gulong> screenHandlers_;
};

}  // namespace tailwick::app
