#include "tailwick/render/chibi_dog_renderer.h"

#include <algorithm>

#include "canvas.h"
#include "dog_drawing.h"
#include "hit_test.h"

namespace tailwick {
namespace {

using render::Canvas;
using render::Path;
using render::Rect;

// The soft shadow under the dog: it fades out as the dog is lifted by dragging, and widens for
// the curled-up body and for the keyboard.
namespace shadow {
constexpr PlatformColor kColor{0.14, 0.10, 0.09, 0.15};
constexpr double kMinAlpha = 0.005;
constexpr double kTop = 105;
constexpr double kHeight = 10;
constexpr double kCentreX = 64;
constexpr double kCurledAbove = 0.5;
constexpr double kCurledWidth = 68;
constexpr double kKeyboardAbove = 0.3;
constexpr double kKeyboardWidth = 76;
constexpr double kStandingWidth = 54;  // times the squash
}  // namespace shadow

void drawGroundShadow(Canvas& canvas, const PetPose& pose) {
  if (!pose.showGroundShadow) return;
  const double lifted = 1 - pose.dragBlend;
  const double alpha = lifted * shadow::kColor.alpha;
  if (!(alpha > shadow::kMinAlpha) || lifted < 0) return;
  const double width = pose.sleepCurl > shadow::kCurledAbove ? shadow::kCurledWidth
                       : pose.keyboardProgress > shadow::kKeyboardAbove
                           ? shadow::kKeyboardWidth
                           : shadow::kStandingWidth * pose.squashX;
  canvas.fill(Path::ellipse({shadow::kCentreX - width / 2, shadow::kTop, width, shadow::kHeight}),
              render::withAlpha(shadow::kColor, alpha));
}

// Draws the dog into `rgba`, side x side pixels made transparent first, as RGBA bytes; false
// when no drawing surface could be made (the bytes then stay all zero).
bool drawDog(std::vector<std::uint8_t>& rgba, std::int64_t side, const BreedPreset& breed,
             const ResolvedPalette& palette, const PetPose& pose) {
  rgba.assign(static_cast<std::size_t>(side * side * 4), 0);
  {
    std::optional<render::ImageSurface> surface =
        render::ImageSurface::overPixels(rgba, static_cast<int>(side), static_cast<int>(side));
    if (!surface) return false;
    {
      // Every frame of the pet is drawn here, many times a second: fast sampling takes about 40 %
      // off it.
      Canvas canvas(*surface, render::EdgeSampling::fast);
      if (!canvas.ok()) return false;
      const double scale = static_cast<double>(side) / ChibiDogRenderer::kLogicalSize;
      canvas.scale(scale, scale);
      drawGroundShadow(canvas, pose);
      render::drawDogLayers(canvas, breed, palette, pose);
    }
    surface->flush();
  }
  render::nativeToRGBA(rgba);
  return true;
}

}  // namespace

std::int64_t ChibiDogRenderer::bufferSide(std::int64_t pixelSize) {
  return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

RenderedDog ChibiDogRenderer::renderRGBA(const BreedPreset& breed,
                                         const std::map<std::string, std::string>& paletteOverrides,
                                         const PetPose& pose, std::int64_t pixelSize) const {
  const std::int64_t side = bufferSide(pixelSize);
  RenderedDog rendered;
  const ResolvedPalette palette = makeResolvedPalette(breed.resolvedPalette(paletteOverrides));
  if (drawDog(rendered.rgba, side, breed, palette, pose)) {
    rendered.image = RGBAImage{side, side, AlphaMode::premultiplied, rendered.rgba};
  }
  return rendered;
}

const RenderedDog& ChibiDogRenderer::renderRGBA(
    RenderScratch& scratch, const BreedPreset& breed,
    const std::map<std::string, std::string>& paletteOverrides, const PetPose& pose,
    std::int64_t pixelSize) const {
  if (!scratch.palette_ || scratch.paletteBreed_ != breed.palette ||
      scratch.paletteOverrides_ != paletteOverrides) {
    scratch.palette_ = makeResolvedPalette(breed.resolvedPalette(paletteOverrides));
    scratch.paletteBreed_ = breed.palette;
    scratch.paletteOverrides_ = paletteOverrides;
    ++scratch.paletteResolutions_;
  }
  drawDog(scratch.dog_.rgba, bufferSide(pixelSize), breed, *scratch.palette_, pose);
  return scratch.dog_;
}

bool ChibiDogRenderer::isOpaque(std::span<const std::uint8_t> rgba, std::int64_t pixelSize,
                                std::int64_t x, std::int64_t y, std::uint8_t threshold) {
  return render::alphaAbove(rgba, pixelSize, x, y, threshold);
}

}  // namespace tailwick
