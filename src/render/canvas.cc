#include "canvas.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tailwick::render {
namespace {

// One pixel in the library's native layout: a 32-bit word, alpha in the top byte.
std::uint32_t loadWord(const std::uint8_t* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// How far a flattened curve may stray from the true one, in pixels.
constexpr double kFlatness = 0.25;
// Fast sampling puts edges about a fifth of a pixel left of where the finest sampling does
// (measured over whole dogs); the drawing moves right by this much to land in the same place.
constexpr double kFastSamplingShift = 7.0 / 32;

void storeWord(std::uint8_t* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); }

// Pixel words converted per block of the RGBA conversion.
constexpr std::size_t kSwapBlockWords = 16;

std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((unsigned{channel} * alpha + 127) / 255);
}

}  // namespace

std::optional<ImageSurface> ImageSurface::overPixels(std::span<std::uint8_t> pixels, int width,
                                                     int height) {
  if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
    return std::nullopt;
  }
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride != width * 4 || pixels.size() < static_cast<std::size_t>(stride) * height) {
    return std::nullopt;
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32,
                                                                 width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  return ImageSurface(surface);
}

ImageSurface::ImageSurface(ImageSurface&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)) {}

ImageSurface& ImageSurface::operator=(ImageSurface&& other) noexcept {
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

ImageSurface::~ImageSurface() {
  if (surface_) {
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
}

void ImageSurface::flush() {
  if (surface_) cairo_surface_flush(surface_);
}

void nativeToRGBA(std::span<std::uint8_t> pixels) {
  if constexpr (std::endian::native == std::endian::little) {
    // The word's bytes in memory are blue, green, red, alpha: swapping blue and red is all it
    // takes. Whole blocks of a fixed count let the compiler turn the inner loop into vector code
    // even where it vectorises only loops it can replace entirely; the rest goes word by word.
    const auto swapRedBlue = [](std::uint8_t* at) {
      const std::uint32_t word = loadWord(at);
      storeWord(at, (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16));
    };
    std::uint8_t* bytes = pixels.data();
    const std::size_t words = pixels.size() / 4;
    const std::size_t blocked = words / kSwapBlockWords * kSwapBlockWords;
    for (std::size_t block = 0; block < blocked; block += kSwapBlockWords) {
      std::uint8_t* start = bytes + block * 4;
      for (std::size_t word = 0; word < kSwapBlockWords; ++word) swapRedBlue(start + word * 4);
    }
    for (std::size_t word = blocked; word < words; ++word) swapRedBlue(bytes + word * 4);
  } else {
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
      const std::uint32_t word = loadWord(&pixels[at]);
      pixels[at] = static_cast<std::uint8_t>(word >> 16);
      pixels[at + 1] = static_cast<std::uint8_t>(word >> 8);
      pixels[at + 2] = static_cast<std::uint8_t>(word);
      pixels[at + 3] = static_cast<std::uint8_t>(word >> 24);
    }
  }
}

void rgbaToNative(std::span<std::uint8_t> pixels) {
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    storeWord(&pixels[at], (std::uint32_t{pixels[at + 3]} << 24) |
                               (std::uint32_t{pixels[at]} << 16) |
                               (std::uint32_t{pixels[at + 1]} << 8) | pixels[at + 2]);
  }
}

Canvas::Canvas(ImageSurface& surface, EdgeSampling edges) : cairo_(cairo_create(surface.surface_)) {
  // Curves are flattened to within a quarter pixel instead of a tenth: it looks the same at the
  // dog's sizes and saves a tenth of the drawing time.
  cairo_set_tolerance(cairo_, kFlatness);
  if (edges == EdgeSampling::fast) {
    cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_FAST);
    cairo_translate(cairo_, kFastSamplingShift, 0);
  }
}

Canvas::~Canvas() { cairo_destroy(cairo_); }

bool Canvas::ok() const { return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS; }

void Canvas::applyTransform(double xx, double yx, double xy, double yy, double x0, double y0) {
  if (degenerate_ || !ok()) return;
  cairo_matrix_t current;
  cairo_get_matrix(cairo_, &current);
  cairo_matrix_t step;
  cairo_matrix_init(&step, xx, yx, xy, yy, x0, y0);
  cairo_matrix_t combined;
  // The step acts on user coordinates first, then the current transform.
  cairo_matrix_multiply(&combined, &step, &current);
  const double determinant = combined.xx * combined.yy - combined.yx * combined.xy;
  const bool usable = std::isfinite(combined.xx) && std::isfinite(combined.yx) &&
                      std::isfinite(combined.xy) && std::isfinite(combined.yy) &&
                      std::isfinite(combined.x0) && std::isfinite(combined.y0) &&
                      std::isfinite(determinant) && determinant != 0;
  if (!usable) {
    degenerate_ = true;
    return;
  }
  cairo_set_matrix(cairo_, &combined);
}

void Canvas::translate(double x, double y) { applyTransform(1, 0, 0, 1, x, y); }

void Canvas::rotate(double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  applyTransform(c, s, -s, c, 0, 0);
}

void Canvas::scale(double sx, double sy) { applyTransform(sx, 0, 0, sy, 0, 0); }

bool Canvas::drawable(const Path& path) const { return !degenerate_ && path.finite() && ok(); }

void Canvas::replay(const Path& path) {
  cairo_new_path(cairo_);
  for (const Path::Element& element : path.elements()) {
    const Point* p = element.points;
    switch (element.verb) {
      case Path::Verb::move:
        cairo_move_to(cairo_, p[0].x, p[0].y);
        break;
      case Path::Verb::line:
        cairo_line_to(cairo_, p[0].x, p[0].y);
        break;
      case Path::Verb::cubic:
        cairo_curve_to(cairo_, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case Path::Verb::close:
        cairo_close_path(cairo_);
        break;
    }
  }
}

void Canvas::setColor(const PlatformColor& color) {
  cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha);
}

void Canvas::fill(const Path& path, const PlatformColor& color) {
  if (!drawable(path)) return;
  replay(path);
  setColor(color);
  cairo_fill(cairo_);
}

void Canvas::fillLinearGradient(const Path& path, Point from, const PlatformColor& fromColor,
                                Point to, const PlatformColor& toColor) {
  if (!drawable(path) || !std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
      !std::isfinite(to.y)) {
    return;
  }
  replay(path);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
  cairo_pattern_add_color_stop_rgba(gradient, 0, fromColor.red, fromColor.green, fromColor.blue,
                                    fromColor.alpha);
  cairo_pattern_add_color_stop_rgba(gradient, 1, toColor.red, toColor.green, toColor.blue,
                                    toColor.alpha);
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
  cairo_set_source(cairo_, gradient);
  cairo_fill(cairo_);
  cairo_pattern_destroy(gradient);
}

void Canvas::stroke(const Path& path, const PlatformColor& color, double width, LineStyle style) {
  if (!drawable(path) || !std::isfinite(width)) return;
  replay(path);
  setColor(color);
  cairo_set_line_width(cairo_, std::max(width, 0.0));
  const bool round = style == LineStyle::round;
  cairo_set_line_cap(cairo_, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cairo_, round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cairo_);
}

void Canvas::clip(const Path& path) {
  if (!drawable(path)) {
    // Clipping to a path that cannot be drawn leaves nothing to draw into.
    degenerate_ = true;
    return;
  }
  replay(path);
  cairo_clip(cairo_);
}

void Canvas::clipAround(Rect bounds) {
  if (degenerate_ || !ok()) return;
  if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.width) ||
      !std::isfinite(bounds.height)) {
    degenerate_ = true;
    return;
  }
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (const Point corner : {Point{bounds.x, bounds.y}, Point{bounds.x + bounds.width, bounds.y},
                             Point{bounds.x, bounds.y + bounds.height},
                             Point{bounds.x + bounds.width, bounds.y + bounds.height}}) {
    double x = corner.x, y = corner.y;
    cairo_user_to_device(cairo_, &x, &y);
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo_, &matrix);
  cairo_identity_matrix(cairo_);
  cairo_new_path(cairo_);
  // A pixel's margin keeps the anti-aliased fringe of an edge on the bounds.
  cairo_rectangle(cairo_, std::floor(left) - 1, std::floor(top) - 1,
                  std::ceil(right) - std::floor(left) + 2, std::ceil(bottom) - std::floor(top) + 2);
  cairo_clip(cairo_);
  cairo_set_matrix(cairo_, &matrix);
}

void Canvas::drawImage(const RGBAImage& image, Rect target) {
  if (degenerate_ || !ok() || !image.wellFormed() || image.width > kMaxSurfaceSide ||
      image.height > kMaxSurfaceSide) {
    return;
  }
  std::vector<std::uint8_t> pixels = image.bytes;
  if (image.alpha == AlphaMode::straight) {
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
      for (std::size_t channel = 0; channel < 3; ++channel) {
        pixels[at + channel] = premultiplied(pixels[at + channel], pixels[at + 3]);
      }
    }
  }
  rgbaToNative(pixels);
  std::optional<ImageSurface> source = ImageSurface::overPixels(
      pixels, static_cast<int>(image.width), static_cast<int>(image.height));
  if (!source) return;

  SavedState saved(*this);
  translate(target.x, target.y);
  scale(target.width / static_cast<double>(image.width),
        target.height / static_cast<double>(image.height));
  if (degenerate_) return;
  cairo_set_source_surface(cairo_, source->surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_BEST);
  cairo_new_path(cairo_);
  cairo_rectangle(cairo_, 0, 0, static_cast<double>(image.width),
                  static_cast<double>(image.height));
  cairo_fill(cairo_);
}

namespace {

// Lays a group down pixel for pixel: under a turned transform the group's own matrix comes back
// as the inverse of the transform, near the identity but not exactly, and the library then
// resamples the group through the general transformed path at many times the cost.
class DeviceSpace {
 public:
  DeviceSpace(cairo_t* cairo, cairo_pattern_t* group) : cairo_(cairo) {
    cairo_get_matrix(cairo_, &saved_);
    cairo_identity_matrix(cairo_);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_pattern_set_matrix(group, &identity);
    cairo_set_source(cairo_, group);
  }
  DeviceSpace(const DeviceSpace&) = delete;
  DeviceSpace& operator=(const DeviceSpace&) = delete;
  ~DeviceSpace() { cairo_set_matrix(cairo_, &saved_); }

 private:
  cairo_t* cairo_;
  cairo_matrix_t saved_;
};

}  // namespace

SavedState::SavedState(Canvas& canvas) : canvas_(canvas), degenerate_(canvas.degenerate_) {
  cairo_save(canvas_.cairo_);
}

SavedState::~SavedState() {
  cairo_restore(canvas_.cairo_);
  canvas_.degenerate_ = degenerate_;
}

TransparencyGroup::TransparencyGroup(Canvas& canvas, double alpha)
    : canvas_(canvas), alpha_(alpha), degenerate_(canvas.degenerate_) {
  cairo_push_group(canvas_.cairo_);
}

TransparencyGroup::~TransparencyGroup() {
  cairo_t* cairo = canvas_.cairo_;
  cairo_pattern_t* group = cairo_pop_group(cairo);
  canvas_.degenerate_ = degenerate_;
  if (!degenerate_ && std::isfinite(alpha_)) {
    const DeviceSpace pixelForPixel(cairo, group);
    cairo_paint_with_alpha(cairo, alpha_);
  }
  cairo_pattern_destroy(group);
}

ClippedLayer::ClippedLayer(Canvas& canvas, Path path)
    : canvas_(canvas), path_(std::move(path)), degenerate_(canvas.degenerate_) {
  cairo_save(canvas_.cairo_);
  if (!canvas_.drawable(path_)) {
    canvas_.degenerate_ = true;
    return;
  }
  canvas_.replay(path_);
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_path_extents(canvas_.cairo_, &left, &top, &right, &bottom);
  canvas_.clipAround({left, top, right - left, bottom - top});
  if (canvas_.degenerate_) return;
  cairo_push_group(canvas_.cairo_);
  layered_ = true;
}

ClippedLayer::~ClippedLayer() {
  if (layered_) {
    cairo_t* cairo = canvas_.cairo_;
    cairo_pattern_t* layer = cairo_pop_group(cairo);
    canvas_.replay(path_);  // the path is fixed in device space as it is built
    {
      const DeviceSpace pixelForPixel(cairo, layer);
      cairo_fill(cairo);
    }
    cairo_pattern_destroy(layer);
  }
  cairo_restore(canvas_.cairo_);
  canvas_.degenerate_ = degenerate_;
}

}  // namespace tailwick::render

namespace tailwick {

Result<RGBAImage> readPNG(const std::filesystem::path& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  const cairo_status_t status = cairo_surface_status(surface);
  const auto failure = [&](std::string reason) {
    cairo_surface_destroy(surface);
    return Error{"Cannot read PNG " + path.string() + ": " + reason};
  };
  if (status != CAIRO_STATUS_SUCCESS) return failure(cairo_status_to_string(status));
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
    return failure("unsupported pixel format");
  }
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* data = cairo_image_surface_get_data(surface);

  RGBAImage image{width, height, AlphaMode::premultiplied, {}};
  image.bytes.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&image.bytes[static_cast<std::size_t>(y) * width * 4],
                data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width) * 4);
  }
  render::nativeToRGBA(image.bytes);
  // The reader leaves the unused top byte of an opaque image undefined.
  if (format == CAIRO_FORMAT_RGB24) {
    for (std::size_t at = 3; at < image.bytes.size(); at += 4) image.bytes[at] = 0xFF;
  }
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace tailwick
