#include "start_place.h"

#include <gtk/gtk.h>

#include <vector>

#include "desktop/window_position_file.h"

namespace tailwick::app {
namespace {

// Asked of a display that names no monitor at all.
constexpr GdkRectangle kFallbackWorkArea{0, 0, 1024, 768};

Rect workAreaOf(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return {area.x, area.y, area.width, area.height};
}

}  // namespace

StartPlace startPlace(const WindowLayout& layout, const std::filesystem::path& positionPath) {
  GdkDisplay* display = gdk_display_get_default();
  std::vector<Rect> areas;
  for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
    areas.push_back(workAreaOf(gdk_display_get_monitor(display, index)));
  }
  StartPlace place;
  Result<std::optional<Point>> remembered = readWindowPosition(positionPath);
  if (!remembered.ok()) place.problem = remembered.description();
  if (remembered.ok() && *remembered) {
    place.origin = originForFeet(**remembered, layout);
  } else {
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    if (!primary && gdk_display_get_n_monitors(display) > 0) {
      primary = gdk_display_get_monitor(display, 0);
    }
    const Rect fallback{kFallbackWorkArea.x, kFallbackWorkArea.y, kFallbackWorkArea.width,
                        kFallbackWorkArea.height};
    place.origin = firstOrigin(layout, primary ? workAreaOf(primary) : fallback);
  }
  place.origin = keepOnScreen(place.origin, layout, areas);
  return place;
}

}  // namespace tailwick::app
