#include "window_put.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace tailwick::app {
namespace {

// cairo's ARGB32 pixels are 32-bit words in the machine's own byte order.
constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
constexpr int kBitsPerPixel = 32;

// The device pixels of a `width` x `height` picture within the rectangles' bounds.
Rect boundsOf(const Silhouette& silhouette, int scale, int width, int height) {
  if (silhouette.rects.empty()) return {};
  int left = width, top = height, right = 0, bottom = 0;
  for (const Rect& r : silhouette.rects) {
    left = std::min(left, r.x * scale);
    top = std::min(top, r.y * scale);
    right = std::max(right, (r.x + r.width) * scale);
    bottom = std::max(bottom, (r.y + r.height) * scale);
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace

struct WindowPut::X11 {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  // The first request of the last put; 0 before any.
  unsigned long lastPut = 0;
};

std::unique_ptr<WindowPut> WindowPut::open(GdkWindow* window) {
  if (!window || !GDK_IS_X11_WINDOW(window)) return nullptr;
  auto x11 = std::make_unique<X11>();
  GdkVisual* visual = gdk_window_get_visual(window);
  x11->display = GDK_WINDOW_XDISPLAY(window);
  x11->window = GDK_WINDOW_XID(window);
  x11->visual = gdk_x11_visual_get_xvisual(visual);
  x11->depth = gdk_visual_get_depth(visual);
  x11->gc = XCreateGC(x11->display, x11->window, 0, nullptr);
  std::unique_ptr<WindowPut> put(new WindowPut(std::move(x11)));
  put->ignoreVisibility();
  return put;
}

void WindowPut::ignoreVisibility() {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x11_->display, x11_->window, &attributes)) return;
  if (attributes.your_event_mask & VisibilityChangeMask) {
    XSelectInput(x11_->display, x11_->window, attributes.your_event_mask & ~VisibilityChangeMask);
  }
}

WindowPut::WindowPut(std::unique_ptr<X11> x11) : x11_(std::move(x11)) {}

WindowPut::~WindowPut() { XFreeGC(x11_->display, x11_->gc); }

void WindowPut::put(cairo_surface_t* picture, double opacity, const Silhouette& bounding,
                    int scale) {
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  const Rect shown = boundsOf(bounding, scale, width, height);
  cairo_surface_t* source = picture;
  if (opacity < 1) {
    if (!faded_ || cairo_image_surface_get_width(faded_.get()) != width ||
        cairo_image_surface_get_height(faded_.get()) != height) {
      faded_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }
    const CairoContext cr(cairo_create(faded_.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 0);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr.get(), picture, 0, 0);
    cairo_paint_with_alpha(cr.get(), opacity);
    source = faded_.get();
  }
  cairo_surface_flush(source);

  XImage image{};
  image.width = width;
  image.height = height;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(source));
  image.byte_order = kNativeByteOrder;
  image.bitmap_unit = kBitsPerPixel;
  image.bitmap_bit_order = kNativeByteOrder;
  image.bitmap_pad = kBitsPerPixel;
  image.depth = x11_->depth;
  image.bytes_per_line = cairo_image_surface_get_stride(source);
  image.bits_per_pixel = kBitsPerPixel;
  image.red_mask = x11_->visual->red_mask;
  image.green_mask = x11_->visual->green_mask;
  image.blue_mask = x11_->visual->blue_mask;
  if (!XInitImage(&image)) return;
  x11_->lastPut = NextRequest(x11_->display);
  if (shown.width > 0 && shown.height > 0) {
    XPutImage(x11_->display, x11_->window, x11_->gc, &image, shown.x, shown.y, shown.x, shown.y,
              shown.width, shown.height);
  }
  XFlush(x11_->display);
}

void WindowPut::shapeTo(bool bounding, const Silhouette& silhouette, int scale) {
  std::vector<XRectangle> rectangles;
  rectangles.reserve(silhouette.rects.size());
  for (const Rect& r : silhouette.rects) {
    rectangles.push_back({static_cast<short>(r.x * scale), static_cast<short>(r.y * scale),
                          static_cast<unsigned short>(r.width * scale),
                          static_cast<unsigned short>(r.height * scale)});
  }
  XShapeCombineRectangles(x11_->display, x11_->window, bounding ? ShapeBounding : ShapeInput, 0, 0,
                          rectangles.data(), static_cast<int>(rectangles.size()), ShapeSet,
                          Unsorted);
}

bool WindowPut::paintedAfter(unsigned long serial) const {
  return x11_->lastPut != 0 && serial < x11_->lastPut;
}

}  // namespace tailwick::app
