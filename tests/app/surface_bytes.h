// The bytes of a cairo image surface, row padding included, for comparing two pictures.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tailwick::app {

inline std::vector<std::uint8_t> bytesOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const std::uint8_t* data = cairo_image_surface_get_data(surface);
  return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                           cairo_image_surface_get_height(surface)};
}

}  // namespace tailwick::app
