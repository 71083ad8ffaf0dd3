#include "pet_window.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <utility>

namespace tailwick::app {
namespace {

// The input shape is renewed at most this often.
constexpr auto kInputShapeInterval = std::chrono::milliseconds(100);
// How long a window manager may take to give the window back before it is shown anyway.
constexpr std::chrono::milliseconds kReleaseWait{2000};

CairoRegion regionOf(const Silhouette& silhouette) {
  // Made from all the rectangles at once: adding them one by one costs a union each.
  std::vector<cairo_rectangle_int_t> rectangles;
  rectangles.reserve(silhouette.rects.size());
  for (const Rect& r : silhouette.rects) rectangles.push_back({r.x, r.y, r.width, r.height});
  return CairoRegion(
      cairo_region_create_rectangles(rectangles.data(), static_cast<int>(rectangles.size())));
}

}  // namespace

PetWindow::PetWindow(const WindowLayout& layout, Point origin, Handlers handlers)
    : handlers_(std::move(handlers)), layout_(layout), origin_(origin) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, "Tailwick");
  gtk_window_set_icon_name(window, "tailwick");
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_keep_above(window, TRUE);
  gtk_window_stick(window);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  gtk_window_set_accept_focus(window, FALSE);
  gtk_window_set_focus_on_map(window, FALSE);
  // A utility window: no taskbar entry of its own, placed where it asks to be.
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
  gtk_widget_set_app_paintable(window_, TRUE);

  GdkScreen* screen = gtk_widget_get_screen(window_);
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) {
    gtk_widget_set_visual(window_, visual);
    rgbaVisual_ = true;
  }
  gtk_widget_set_size_request(window_, layout_.width, layout_.height);
  gtk_window_move(window, origin_.x, origin_.y);
  gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                                     GDK_SMOOTH_SCROLL_MASK | GDK_STRUCTURE_MASK);

  g_signal_connect(window_, "draw", G_CALLBACK(onDraw), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(onButtonPress), this);
  g_signal_connect(window_, "button-release-event", G_CALLBACK(onButtonRelease), this);
  g_signal_connect(window_, "motion-notify-event", G_CALLBACK(onMotion), this);
  g_signal_connect(window_, "scroll-event", G_CALLBACK(onScroll), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(onMapped), this);
  screenHandlers_.push_back(
      g_signal_connect(screen, "monitors-changed", G_CALLBACK(onScreenChanged), this));
  screenHandlers_.push_back(
      g_signal_connect(screen, "size-changed", G_CALLBACK(onScreenChanged), this));
  screenHandlers_.push_back(
      g_signal_connect(screen, "composited-changed", G_CALLBACK(onCompositedChanged), this));
  g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
  gtk_widget_realize(window_);

  GdkWindow* native = gtk_widget_get_window(window_);
  put_ = WindowPut::open(native);
  if (put_) gdk_window_add_filter(native, onWindowEvent, this);
  RootWindowWatch::Handlers watched;
  watched.workAreasChanged = [this] { monitorAreasKnown_ = false; };
  watched.windowManagerChanged = [this] { followStacking(); };
  // Visibility events would not tell: an RGBA window without a compositor is redirected by the
  // server and never learns it is covered.
  watched.covered = [this] { gdk_window_raise(gtk_widget_get_window(window_)); };
  rootWatch_ = RootWindowWatch::open(native, std::move(watched));
  followStacking();
}

PetWindow::~PetWindow() {
  if (releaseTimeout_) g_source_remove(releaseTimeout_);
  rootWatch_.reset();
  if (put_) gdk_window_remove_filter(gtk_widget_get_window(window_), onWindowEvent, this);
  GdkScreen* screen = gtk_widget_get_screen(window_);
  for (gulong handler : screenHandlers_) g_signal_handler_disconnect(screen, handler);
  gtk_widget_destroy(window_);
}

int PetWindow::scaleFactor() const { return std::max(1, gtk_widget_get_scale_factor(window_)); }

bool PetWindow::composited() const {
  return rgbaVisual_ && gdk_screen_is_composited(gtk_widget_get_screen(window_));
}

bool PetWindow::keptAbove() const {
  // Without a window manager that knows the above state, GDK still reports the state it was
  // asked for: only a window manager that announces the hint keeps the window above.
  GdkScreen* screen = gtk_widget_get_screen(window_);
  if (GDK_IS_X11_SCREEN(screen) &&
      !gdk_x11_screen_supports_net_wm_hint(screen,
                                           gdk_atom_intern_static_string("_NET_WM_STATE_ABOVE")))
    return false;
  GdkWindow* window = gtk_widget_get_window(window_);
  return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ABOVE);
}

void PetWindow::setOverlayLevel(OverlayLevel level) {
  const bool overriding = level == OverlayLevel::aboveFullscreen;
  if (overriding == overrideRedirect_) return;
  overrideRedirect_ = overriding;
  // Only an unmapped window can be taken from the window manager or handed to it, and one the
  // window manager framed is its own until it has given the window back to the root: mapped
  // again sooner, the window manager's letting go would leave it unmapped.
  const bool shown = gtk_widget_get_visible(window_);
  if (shown) gtk_widget_hide(window_);
  if (shown && overriding && !onRoot()) {
    releaseTimeout_ = g_timeout_add(kReleaseWait.count(), onReleaseTimeout, this);
    return;
  }
  applyOverrideRedirect(shown);
}

void PetWindow::applyOverrideRedirect(bool show) {
  if (releaseTimeout_) g_source_remove(std::exchange(releaseTimeout_, 0));
  gdk_window_set_override_redirect(gtk_widget_get_window(window_), overrideRedirect_);
  if (show) {
    gtk_widget_show(window_);
    gtk_window_move(GTK_WINDOW(window_), origin_.x, origin_.y);
  }
  followStacking();
}

gboolean PetWindow::onReleaseTimeout(gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  // A window manager that does not give the window back (it went away, say) is not waited for.
  self->releaseTimeout_ = 0;
  self->applyOverrideRedirect(true);
  return G_SOURCE_REMOVE;
}

bool PetWindow::onRoot() const {
  GdkWindow* native = gtk_widget_get_window(window_);
  if (!GDK_IS_X11_WINDOW(native)) return true;
  Display* display = GDK_WINDOW_XDISPLAY(native);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, GDK_WINDOW_XID(native), &root, &parent, &children, &count)) return true;
  if (children) XFree(children);
  return parent == root;
}

void PetWindow::moveTo(Point origin) {
  // A window manager that keeps the window elsewhere (wholly on the screen, say) is not asked
  // again and again.
  if (origin == origin_ || origin == asked_) return;
  ask(origin);
}

void PetWindow::ask(Point origin) {
  asked_ = origin_ = origin;
  gtk_window_move(GTK_WINDOW(window_), origin.x, origin.y);
}

void PetWindow::requestSize(int width, int height) {
  gtk_widget_set_size_request(window_, width, height);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
}

void PetWindow::resize(const WindowLayout& layout, Point origin) {
  if (layout == layout_) return moveTo(origin);
  layout_ = layout;
  sizeNudgeShown_ = false;
  requestSize(layout.width, layout.height);
  originAfterResize_ = origin;
  ask(origin);
}

void PetWindow::applyShape(bool bounding, const Silhouette& silhouette) {
  // Through GTK a new outline would make it paint the window over again.
  if (put_) return put_->shapeTo(bounding, silhouette, scaleFactor());
  const CairoRegion region = regionOf(silhouette);
  if (bounding) {
    gtk_widget_shape_combine_region(window_, region.get());
  } else {
    gtk_widget_input_shape_combine_region(window_, region.get());
  }
}

bool PetWindow::inputShapeDue(Clock::time_point now) const {
  return !inputShown_ || now - inputShownAt_ >= kInputShapeInterval;
}

CairoSurface PetWindow::show(CairoSurface picture, double opacity, const Silhouette& bounding,
                             const std::optional<Silhouette>& input, Clock::time_point now) {
  CairoSurface previous = std::exchange(picture_, std::move(picture));
  opacity_ = opacity;
  if (!boundingShown_ || *boundingShown_ != bounding) {
    applyShape(true, bounding);
    boundingShown_ = bounding;
  }
  if (input && inputShapeDue(now)) {
    if (!inputShown_ || *inputShown_ != *input) {
      applyShape(false, *input);
      inputShown_ = *input;
    }
    inputShownAt_ = now;
  }
  if (!gtk_widget_get_visible(window_) && !releaseTimeout_) {
    gtk_widget_show(window_);
    gtk_window_move(GTK_WINDOW(window_), origin_.x, origin_.y);
  }
  if (put_) {
    put_->put(picture_.get(), composited() ? opacity_ : 1, bounding, scaleFactor());
  } else {
    gtk_widget_queue_draw(window_);
  }
  return previous;
}

void PetWindow::followStacking() {
  if (rootWatch_) rootWatch_->watchStacking(overrideRedirect_ || !keptAbove());
}

const std::vector<PetWindow::MonitorArea>& PetWindow::monitorAreas() const {
  if (monitorAreasKnown_) return monitorAreas_;
  monitorAreasKnown_ = true;
  monitorAreas_.clear();
  GdkDisplay* display = gtk_widget_get_display(window_);
  for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, index);
    GdkRectangle geometry{}, area{};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &area);
    monitorAreas_.push_back({{geometry.x, geometry.y, geometry.width, geometry.height},
                             {area.x, area.y, area.width, area.height}});
  }
  return monitorAreas_;
}

std::vector<Rect> PetWindow::workAreas() const {
  std::vector<Rect> areas;
  for (const MonitorArea& entry : monitorAreas()) {
    if (entry.workArea.width > 0 && entry.workArea.height > 0) areas.push_back(entry.workArea);
  }
  return areas;
}

std::optional<Rect> PetWindow::workAreaAt(Point point) const {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, point.x, point.y);
  if (!monitor) return std::nullopt;
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  const Rect wanted{geometry.x, geometry.y, geometry.width, geometry.height};
  for (const MonitorArea& entry : monitorAreas()) {
    if (entry.monitor == wanted) return entry.workArea;
  }
  return std::nullopt;
}

gboolean PetWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  CairoSaved saved(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  if (!self->picture_) return TRUE;
  cairo_set_source_surface(cr, self->picture_.get(), 0, 0);
  if (self->composited()) {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, self->opacity_);
  } else {
    cairo_paint(cr);
  }
  return TRUE;
}

gboolean PetWindow::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  // The second and third press of a double or triple click come as ordinary presses too.
  if (event->type == GDK_BUTTON_PRESS && self->handlers_.pressed) self->handlers_.pressed(*event);
  return TRUE;
}

gboolean PetWindow::onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  if (self->handlers_.released) self->handlers_.released(*event);
  return TRUE;
}

gboolean PetWindow::onMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  if (self->handlers_.moved) self->handlers_.moved(*event);
  return TRUE;
}

gboolean PetWindow::onScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  if (self->handlers_.scrolled) self->handlers_.scrolled(*event);
  return TRUE;
}

gboolean PetWindow::onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  if (self->handlers_.closeRequested) self->handlers_.closeRequested();
  return TRUE;
}

gboolean PetWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  // The window manager may have placed the window elsewhere than asked.
  self->origin_ = {event->x, event->y};
  if (self->sizeNudgeShown_ && event->height == self->layout_.height + 1) {
    self->sizeNudgeShown_ = false;
    self->requestSize(self->layout_.width, self->layout_.height);
  }
  if (self->originAfterResize_ && event->width == self->layout_.width &&
      event->height == self->layout_.height) {
    const Point wanted = *std::exchange(self->originAfterResize_, std::nullopt);
    if (wanted != self->origin_) self->ask(wanted);
  }
  return FALSE;
}

gboolean PetWindow::onMapped(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  if (self->composited() && !std::exchange(self->sizeNudged_, true)) {
    // Through the window's own size request, so that a window manager holding it to its size
    // lets it change; undone when the window has taken the new size.
    self->sizeNudgeShown_ = true;
    self->requestSize(self->layout_.width, self->layout_.height + 1);
  }
  return FALSE;
}

gboolean PetWindow::onWindowState(GtkWidget*, GdkEventWindowState*, gpointer data) {
  static_cast<PetWindow*>(data)->followStacking();
  return FALSE;
}

GdkFilterReturn PetWindow::onWindowEvent(GdkXEvent* native, GdkEvent*, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  const XEvent& event = *static_cast<XEvent*>(native);
  if (event.type == ReparentNotify) {
    if (self->rootWatch_) self->rootWatch_->reparented();
    // The window manager gave the window back: it can be shown as nobody's now.
    if (self->releaseTimeout_ && self->onRoot()) self->applyOverrideRedirect(true);
    return GDK_FILTER_CONTINUE;
  }
  if (event.type == VisibilityNotify) {
    self->put_->ignoreVisibility();
    return GDK_FILTER_REMOVE;
  }
  if (event.type != Expose) return GDK_FILTER_CONTINUE;
  // Most come after a change of the window's shape, already painted over by the picture put
  // after it; the others are answered with the picture at hand once the last of a row is in.
  if (!self->put_->paintedAfter(event.xexpose.serial)) self->exposed_ = true;
  if (event.xexpose.count == 0 && std::exchange(self->exposed_, false) && self->picture_ &&
      self->boundingShown_) {
    self->put_->put(self->picture_.get(), self->composited() ? self->opacity_ : 1,
                    *self->boundingShown_, self->scaleFactor());
  }
  return GDK_FILTER_REMOVE;
}

void PetWindow::onScreenChanged(GdkScreen*, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  self->monitorAreasKnown_ = false;
  if (self->handlers_.screenChanged) self->handlers_.screenChanged();
}

void PetWindow::onCompositedChanged(GdkScreen*, gpointer data) {
  auto* self = static_cast<PetWindow*>(data);
  // The next picture is made for the new mode; the shapes follow it.
  self->inputShown_.reset();
  if (self->handlers_.screenChanged) self->handlers_.screenChanged();
}

}  // namespace tailwick::app
