// Owners for the drawing library's objects the desktop front end holds, and a scoped save and
// restore of cairo's drawing state.
#pragma once

#include <cairo.h>
#include <glib-object.h>

#include <memory>

namespace tailwick::app {

struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;

struct CairoContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoContextRelease>;

struct CairoRegionRelease {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using CairoRegion = std::unique_ptr<cairo_region_t, CairoRegionRelease>;

struct GObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

class CairoSaved {
 public:
  explicit CairoSaved(cairo_t* context) : context_(context) { cairo_save(context_); }
  ~CairoSaved() { cairo_restore(context_); }
  CairoSaved(const CairoSaved&) = delete;
  CairoSaved& operator=(const CairoSaved&) = delete;

 private:
  cairo_t* context_;
};

}  // namespace tailwick::app
