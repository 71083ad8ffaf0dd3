#include "root_window_watch.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <span>
#include <string_view>

namespace tailwick::app {
namespace {

// Root window properties the work areas are read from: the window manager's, GTK's own per
// monitor and workspace (_GTK_WORKAREAS_D0, _D1, ...), and the workspace shown.
constexpr std::string_view kWorkAreaProperties[] = {"_NET_WORKAREA", "_NET_CURRENT_DESKTOP"};
constexpr std::string_view kWorkAreasPrefix = "_GTK_WORKAREAS_D";
// Set by a window manager as it starts, and listing what it supports.
constexpr std::string_view kWindowManagerProperties[] = {"_NET_SUPPORTING_WM_CHECK",
                                                         "_NET_SUPPORTED"};

bool isOneOf(std::string_view name, std::span<const std::string_view> names) {
  for (std::string_view candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<RootWindowWatch> RootWindowWatch::open(GdkWindow* window, Handlers handlers) {
  if (!window || !GDK_IS_X11_WINDOW(window)) return nullptr;
  return std::unique_ptr<RootWindowWatch>(new RootWindowWatch(window, std::move(handlers)));
}

RootWindowWatch::RootWindowWatch(GdkWindow* window, Handlers handlers)
    : window_(window),
      root_(gdk_screen_get_root_window(gdk_window_get_screen(window))),
      handlers_(std::move(handlers)),
      rootEventsBefore_(gdk_window_get_events(root_)) {
  gdk_window_add_filter(root_, onRootEvent, this);
  select();
}

RootWindowWatch::~RootWindowWatch() {
  gdk_window_remove_filter(root_, onRootEvent, this);
  gdk_window_set_events(root_, rootEventsBefore_);
}

void RootWindowWatch::select() {
  int events = rootEventsBefore_ | GDK_PROPERTY_CHANGE_MASK;
  if (stacking_) events |= GDK_SUBSTRUCTURE_MASK;
  gdk_window_set_events(root_, static_cast<GdkEventMask>(events));
}

void RootWindowWatch::watchStacking(bool watch) {
  if (watch == stacking_) return;
  stacking_ = watch;
  if (watch) findTopLevel();
  select();
}

void RootWindowWatch::reparented() {
  if (stacking_) findTopLevel();
}

void RootWindowWatch::findTopLevel() {
  Display* display = GDK_WINDOW_XDISPLAY(window_);
  const Window root = GDK_WINDOW_XID(root_);
  Window current = GDK_WINDOW_XID(window_);
  topLevel_ = current;
  // A frame the window manager is taking away (the window being handed to it or taken from it)
  // may be gone by the time it is asked about: the error that brings is expected, not fatal.
  GdkDisplay* gdkDisplay = gdk_window_get_display(window_);
  gdk_x11_display_error_trap_push(gdkDisplay);
  // A round trip per level: only when the watch starts and when the window changes parent.
  bool found = false;
  for (;;) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root || parent == 0) {
      found = true;
      break;
    }
    current = parent;
  }
  gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
  // Else the window's own: the next change of parent tells again.
  if (found) topLevel_ = current;
}

GdkFilterReturn RootWindowWatch::onRootEvent(GdkXEvent* native, GdkEvent*, gpointer data) {
  auto* self = static_cast<RootWindowWatch*>(data);
  const XEvent& event = *static_cast<XEvent*>(native);
  if (event.type == PropertyNotify) {
    const char* name = gdk_x11_get_xatom_name_for_display(gdk_window_get_display(self->root_),
                                                          event.xproperty.atom);
    const std::string_view property = name ? name : "";
    if (isOneOf(property, kWorkAreaProperties) || property.starts_with(kWorkAreasPrefix)) {
      if (self->handlers_.workAreasChanged) self->handlers_.workAreasChanged();
    } else if (isOneOf(property, kWindowManagerProperties)) {
      if (self->handlers_.windowManagerChanged) self->handlers_.windowManagerChanged();
    }
    return GDK_FILTER_CONTINUE;
  }
  // What happens to the root's children is reported only while stacking is watched; GTK asked
  // for none of it unless it selected it itself.
  bool aboveUs = false;
  switch (event.type) {
    // Menus, tooltips and other windows that place themselves (the pet's own menu among them)
    // come and go on top of everything: they are let be.
    case MapNotify:
      aboveUs = event.xmap.window != self->topLevel_ && !event.xmap.override_redirect;
      break;
    case ConfigureNotify:
      if (event.xconfigure.window == GDK_WINDOW_XID(self->root_)) return GDK_FILTER_CONTINUE;
      aboveUs = event.xconfigure.window != self->topLevel_ &&
                event.xconfigure.above == self->topLevel_ && !event.xconfigure.override_redirect;
      break;
    case CirculateNotify:
      aboveUs = event.xcirculate.window != self->topLevel_ && event.xcirculate.place == PlaceOnTop;
      break;
    case UnmapNotify:
    case CreateNotify:
    case DestroyNotify:
    case ReparentNotify:
    case GravityNotify:
      break;
    default:
      return GDK_FILTER_CONTINUE;
  }
  if (aboveUs && self->stacking_ && self->handlers_.covered) self->handlers_.covered();
  return (self->rootEventsBefore_ & GDK_SUBSTRUCTURE_MASK) ? GDK_FILTER_CONTINUE
                                                           : GDK_FILTER_REMOVE;
}

}  // namespace tailwick::app
