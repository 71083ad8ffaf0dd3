#include "face_icon.h"

#include <glib.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "tailwick/platform/atomic_file.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

// The square of the renderer's 128-unit canvas that holds the head with every breed's ears, the
// floppy ones at the sides and the upright ones above, down to the collar.
struct CanvasSquare {
  double x, y, side;
};
constexpr CanvasSquare kFace{25, 4, 78};
// The picture fades out along a rounded square (|x/rx|^4 + |y/ry|^4 = 1 about the head's middle)
// that keeps the head, the ears and the collar and rounds off the shoulders below, over an edge
// this many canvas units wide.
struct RoundedSquare {
  double centerX, centerY, radiusX, radiusY, exponent, edge;
};
constexpr RoundedSquare kFaceOutline{64, 43, 39.5, 41, 4, 1.5};
// The tail swung down and out of the picture (radians), so that no tip of it shows beside the
// collar.
constexpr double kTuckedTail = 1.2;
constexpr std::int64_t kMinSide = 1;
constexpr std::int64_t kMaxSide = 1024;
constexpr char kIconNamePrefix[] = "tailwick-face-";
constexpr char kFolderPattern[] = "panel-XXXXXX";

// The canvas side for a face of `pixels`.
std::int64_t canvasPixels(std::int64_t pixels) {
  return std::llround(static_cast<double>(pixels) * ChibiDogRenderer::kLogicalSize / kFace.side);
}

// How much of the canvas point (x, y) the outline keeps: 1 inside, 0 outside, in between on its
// edge.
double outlineCover(double x, double y) {
  const RoundedSquare& o = kFaceOutline;
  const double reach = std::pow(std::pow(std::abs(x - o.centerX) / o.radiusX, o.exponent) +
                                    std::pow(std::abs(y - o.centerY) / o.radiusY, o.exponent),
                                1 / o.exponent);
  return std::clamp((1 - reach) * o.radiusX / o.edge + 0.5, 0.0, 1.0);
}

}  // namespace

RGBAImage faceIcon(const FaceLook& look, std::int64_t side) {
  side = std::clamp(side, kMinSide, kMaxSide);
  // A small face is drawn a whole number of times larger and averaged down, so the canvas is
  // never below the renderer's smallest.
  std::int64_t factor = 1;
  while (canvasPixels(side * factor) < ChibiDogRenderer::kMinPixelSize) ++factor;
  const std::int64_t canvas = canvasPixels(side * factor);
  const ChibiDogRenderer renderer;
  PetPose pose = look.pose;
  pose.tailAngle = kTuckedTail;
  const RenderedDog dog = renderer.renderRGBA(look.breed, look.paletteOverrides, pose, canvas);
  const std::int64_t bufferSide = ChibiDogRenderer::bufferSide(canvas);
  const std::int64_t drawn = side * factor;
  const double unit = static_cast<double>(bufferSide) / ChibiDogRenderer::kLogicalSize;
  const std::int64_t left = std::clamp<std::int64_t>(std::llround(kFace.x * unit), 0,
                                                     std::max<std::int64_t>(0, bufferSide - drawn));
  const std::int64_t top = std::clamp<std::int64_t>(std::llround(kFace.y * unit), 0,
                                                    std::max<std::int64_t>(0, bufferSide - drawn));

  RGBAImage face{side, side, AlphaMode::premultiplied,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4))};
  const std::int64_t samples = factor * factor;
  for (std::int64_t y = 0; y < side; ++y) {
    for (std::int64_t x = 0; x < side; ++x) {
      std::int64_t sums[4] = {};
      for (std::int64_t dy = 0; dy < factor; ++dy) {
        const std::int64_t row = top + y * factor + dy;
        for (std::int64_t dx = 0; dx < factor; ++dx) {
          const std::int64_t column = left + x * factor + dx;
          if (row >= bufferSide || column >= bufferSide) continue;
          const std::uint8_t* pixel =
              dog.rgba.data() + static_cast<std::size_t>((row * bufferSide + column) * 4);
          for (int channel = 0; channel < 4; ++channel) sums[channel] += pixel[channel];
        }
      }
      const double kept =
          outlineCover((left + (x + 0.5) * factor) / unit, (top + (y + 0.5) * factor) / unit);
      std::uint8_t* out = face.bytes.data() + static_cast<std::size_t>((y * side + x) * 4);
      for (int channel = 0; channel < 4; ++channel) {
        out[channel] = static_cast<std::uint8_t>(std::lround(kept * sums[channel] / samples));
      }
    }
  }
  return face;
}

std::filesystem::path faceIconParent() {
  // GLib gives the cache folder when there is no runtime folder.
  return std::filesystem::path(g_get_user_runtime_dir()) / "tailwick";
}

Result<std::unique_ptr<FaceIconFolder>> FaceIconFolder::make(const std::filesystem::path& parent) {
  if (Status made = platform::createDirectories(parent); !made.ok()) return made.error();
  std::string pattern = (parent / kFolderPattern).string();
  if (!::mkdtemp(pattern.data())) {
    return Error{"Cannot create a folder in " + parent.string() + ": " +
                 std::generic_category().message(errno)};
  }
  return std::unique_ptr<FaceIconFolder>(new FaceIconFolder(pattern));
}

FaceIconFolder::~FaceIconFolder() {
  // The folder is this object's own: whatever is in it goes with it.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Result<std::string> FaceIconFolder::save(const RGBAImage& picture) {
  const std::string name = kIconNamePrefix + std::to_string(pictures_ + 1);
  const std::filesystem::path file = path_ / (name + ".png");
  if (Status written = writePNG(picture, file); !written.ok()) return written.error();
  ++pictures_;
  std::error_code ignored;
  if (saved_) std::filesystem::remove(*saved_, ignored);
  saved_ = file;
  return name;
}

}  // namespace tailwick::app
