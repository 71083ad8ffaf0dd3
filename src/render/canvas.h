// The renderers' one adapter over cairo: an image surface, a drawing context with typed
// operations, a scoped guard for saved drawing state and one for transparency groups. Nothing
// else in the renderers calls cairo; no cairo type appears in a public header.
//
// A transform that would make the drawing degenerate (a scale of zero, a number that is not
// finite) is not applied; instead nothing is drawn until the enclosing SavedState ends, which is
// what the drawing would have looked like. Paths with coordinates that are not finite are skipped
// the same way. Objects here are confined to the thread that made them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "path.h"
#include "tailwick/look/palette.h"
#include "tailwick/render/rgba_image.h"

struct _cairo;
struct _cairo_surface;

namespace tailwick::render {

// How stroke ends and corners are drawn: round caps and joins, or the surface's own defaults
// (butt caps and miter joins, miter limit 10).
enum class LineStyle { round, surfaceDefault };

// How many samples anti-aliasing takes per pixel. Fine is the library's finest (a 256-step
// coverage across each of 15 rows); fast samples 4 x 4, which takes about 40 % off a whole dog, and
// looks the same at a pet's sizes: an edge lands within a quarter of a pixel's coverage of the
// fine one.
enum class EdgeSampling { fine, fast };

// The largest side an image surface is made with (64 MiB of pixels).
inline constexpr int kMaxSurfaceSide = 4096;

class ImageSurface {
 public:
  // A surface that draws into `pixels`, width * height * 4 bytes, which must stay alive and
  // unmoved while the surface does. While drawing the bytes hold the library's native layout
  // (premultiplied 32-bit words); nativeToRGBA converts them afterwards. Nothing for sides outside
  // 1 to kMaxSurfaceSide or when the library cannot make the surface.
  static std::optional<ImageSurface> overPixels(std::span<std::uint8_t> pixels, int width,
                                                int height);

  ImageSurface(ImageSurface&& other) noexcept;
  ImageSurface& operator=(ImageSurface&& other) noexcept;
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;
  ~ImageSurface();

  // Completes all drawing so the pixel memory can be read.
  void flush();

 private:
  friend class Canvas;
  explicit ImageSurface(_cairo_surface* surface) : surface_(surface) {}
  _cairo_surface* surface_ = nullptr;
};

// Rewrites native premultiplied 32-bit pixel words as bytes red, green, blue, alpha, in place.
void nativeToRGBA(std::span<std::uint8_t> pixels);
// The reverse: RGBA bytes (premultiplied) into native pixel words, in place.
void rgbaToNative(std::span<std::uint8_t> pixels);

class Canvas {
 public:
  explicit Canvas(ImageSurface& surface, EdgeSampling edges = EdgeSampling::fine);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  // False when the library could not make the context; every call below then does nothing.
  bool ok() const;

  void translate(double x, double y);
  void translate(Point offset) { translate(offset.x, offset.y); }
  // Turns +x towards +y (clockwise on screen, as y grows downward).
  void rotate(double radians);
  void scale(double sx, double sy);

  // Non-zero winding fill.
  void fill(const Path& path, const PlatformColor& color);
  // Fills the path with a two-stop linear gradient running from `from` (fromColor) to `to`
  // (toColor), padded with the end colours beyond them.
  void fillLinearGradient(const Path& path, Point from, const PlatformColor& fromColor, Point to,
                          const PlatformColor& toColor);
  void stroke(const Path& path, const PlatformColor& color, double width,
              LineStyle style = LineStyle::round);
  // Narrows the clip to the path's inside until the enclosing SavedState ends.
  void clip(const Path& path);
  // Narrows the clip to whole device pixels around `bounds` until the enclosing SavedState ends:
  // far cheaper to draw through than a turned or fractional rectangle, for bounds that only keep
  // a group's memory small.
  void clipAround(Rect bounds);

  // Draws the image scaled into `target` with high-quality interpolation.
  void drawImage(const RGBAImage& image, Rect target);

 private:
  friend class SavedState;
  friend class TransparencyGroup;
  friend class ClippedLayer;
  friend class TextLine;

  bool drawable(const Path& path) const;
  void replay(const Path& path);
  void setColor(const PlatformColor& color);
  // Applies the matrix only when it keeps the drawing finite and invertible.
  void applyTransform(double xx, double yx, double xy, double yy, double x0, double y0);

  _cairo* cairo_ = nullptr;
  bool degenerate_ = false;
};

// Saves the transform, clip and drawing settings; restores them when it goes out of scope.
class SavedState {
 public:
  explicit SavedState(Canvas& canvas);
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;
  ~SavedState();

 private:
  Canvas& canvas_;
  bool degenerate_;
};

// Everything drawn while it lives goes to a group of its own, which is composited onto the canvas
// at `alpha` when it ends: overlapping shapes inside the group do not show through each other.
class TransparencyGroup {
 public:
  TransparencyGroup(Canvas& canvas, double alpha);
  TransparencyGroup(const TransparencyGroup&) = delete;
  TransparencyGroup& operator=(const TransparencyGroup&) = delete;
  ~TransparencyGroup();

 private:
  Canvas& canvas_;
  double alpha_;
  bool degenerate_;
};

// Everything drawn while it lives lands inside the path only, as if the canvas were clipped to
// it. The shapes go to a layer the size of the path's bounds, laid down through the path once
// when it ends: one pass over the path's edges instead of one per shape, which is what makes
// clipping dear. Where a shape's edge crosses the path's edge the layer's coverage multiplies
// once, not shape by shape, so no background bleeds through between two shapes.
class ClippedLayer {
 public:
  ClippedLayer(Canvas& canvas, Path path);
  ClippedLayer(const ClippedLayer&) = delete;
  ClippedLayer& operator=(const ClippedLayer&) = delete;
  ~ClippedLayer();

 private:
  Canvas& canvas_;
  Path path_;
  bool degenerate_;
  bool layered_ = false;
};

}  // namespace tailwick::render
