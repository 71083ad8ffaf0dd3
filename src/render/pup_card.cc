// The pup card: a cream card with a soft gradient, a glow behind the dog, a gold border, the dog
// in its pose, a title, the pup's name, the breed's name and the day's treats and cups of water.
// Or, as a sticker, only the dog on a transparent square.
//
// The card's layout is measured in pixels from its bottom-left corner with y growing upward; the
// drawing surface runs top-down, so every height below is turned over with `down`.
#include <algorithm>
#include <string>

#include "canvas.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "text_line.h"

namespace tailwick {
namespace {

using render::Canvas;
using render::Path;
using render::Point;
using render::Rect;
using render::TextLine;

// The smallest card; smaller requests get this size.
constexpr std::int64_t kMinWidth = 256;
constexpr std::int64_t kMinHeight = 320;

// The card shape, its cream gradient from top to bottom, the white glow behind the dog and the
// gold border.
namespace card {
constexpr double kInset = 16;
constexpr double kCornerRadius = 36;
constexpr PlatformColor kTopColor{1, 0.97, 0.91, 1};
constexpr PlatformColor kBottomColor{0.99, 0.91, 0.78, 1};
constexpr double kGlowHalfWidth = 155;
constexpr double kGlowBottom = 175;
constexpr double kGlowSide = 310;
constexpr PlatformColor kGlowColor{1, 1, 1, 0.68};
constexpr double kBorderWidth = 6;
constexpr PlatformColor kBorderColor{0.84, 0.62, 0.36, 1};
}  // namespace card

// The dog: drawn at 340 pixels, standing on the glow, centred.
namespace dog {
constexpr std::int64_t kSide = 340;
constexpr double kBottom = 165;
}  // namespace dog

// The four lines of text, centred on the card; `fromTop` lines are measured from the top edge.
struct TextStyle {
  std::string_view font;
  double size;
  PlatformColor color;
  double baseline;
  bool fromTop;
};

namespace text {
constexpr std::string_view kTitle = "TAILWICK \u00B7 PUP CARD";
constexpr std::string_view kDefaultName = "Tailwick";
constexpr std::string_view kTreats = "Treats Today: ";
constexpr std::string_view kWater = "   \u00B7   Water Cups: ";

constexpr TextStyle kTitleStyle{"HelveticaNeue-Bold", 16, {0.65, 0.41, 0.16, 1}, 68, true};
constexpr TextStyle kNameStyle{"HelveticaNeue-Bold", 34, {0.22, 0.15, 0.12, 1}, 122, false};
constexpr TextStyle kBreedStyle{"HelveticaNeue", 18, {0.45, 0.33, 0.27, 1}, 92, false};
constexpr TextStyle kStatsStyle{"HelveticaNeue-Bold", 16, {0.52, 0.34, 0.18, 1}, 50, false};
// A long name is drawn smaller, down to this size, and then cut with an ellipsis, so that it keeps
// this far from the card's left and right edges.
constexpr double kMinNameSize = 20;
constexpr double kNameSideMargin = 32;
}  // namespace text

void drawCentredLine(Canvas& canvas, std::string_view line, const TextStyle& style, double width,
                     double height) {
  TextLine layout(canvas, line, style.font, style.size);
  // Heights from the bottom edge become rows from the top; a title measured from the top edge
  // lands on the same row either way.
  const double row = style.fromTop ? style.baseline : height - style.baseline;
  layout.draw({width / 2 - layout.width() / 2, row}, style.color);
}

}  // namespace

std::string pupCardStatsLine(std::int64_t treatsToday, std::int64_t waterCups) {
  return std::string(text::kTreats) + std::to_string(treatsToday) + std::string(text::kWater) +
         std::to_string(waterCups);
}

std::optional<RGBAImage> ChibiDogRenderer::renderPupCardRGBA(
    const BreedPreset& breed, const std::map<std::string, std::string>& paletteOverrides,
    const PetPose& pose, const std::string& pupName, std::int64_t treatsToday,
    std::int64_t waterCups, bool transparentSticker, std::int64_t width,
    std::int64_t height) const {
  if (transparentSticker) return renderRGBA(breed, paletteOverrides, pose, width).image;

  const std::int64_t cardWidth = std::max(width, kMinWidth);
  const std::int64_t cardHeight = std::max(height, kMinHeight);
  if (cardWidth > render::kMaxSurfaceSide || cardHeight > render::kMaxSurfaceSide) {
    return std::nullopt;
  }
  const auto w = static_cast<double>(cardWidth);
  const auto h = static_cast<double>(cardHeight);
  RGBAImage image{cardWidth, cardHeight, AlphaMode::premultiplied,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(cardWidth * cardHeight * 4))};
  std::optional<render::ImageSurface> surface = render::ImageSurface::overPixels(
      image.bytes, static_cast<int>(cardWidth), static_cast<int>(cardHeight));
  if (!surface) return std::nullopt;
  {
    Canvas canvas(*surface);
    if (!canvas.ok()) return std::nullopt;
    const auto down = [h](double y) { return h - y; };

    const Path shape =
        Path::roundedRect({card::kInset, card::kInset, w - 2 * card::kInset, h - 2 * card::kInset},
                          card::kCornerRadius);
    {
      render::SavedState clipped(canvas);
      canvas.clip(shape);
      canvas.fillLinearGradient(shape, {0, down(h)}, card::kTopColor, {0, down(0)},
                                card::kBottomColor);
      canvas.fill(
          Path::ellipse({w / 2 - card::kGlowHalfWidth, down(card::kGlowBottom + card::kGlowSide),
                         card::kGlowSide, card::kGlowSide}),
          card::kGlowColor);
    }
    canvas.stroke(shape, card::kBorderColor, card::kBorderWidth);

    // The dog is the renderer's own drawing at 340 pixels; without a surface for it the card goes
    // on without the dog.
    const RenderedDog rendered = renderRGBA(breed, paletteOverrides, pose, dog::kSide);
    if (rendered.image) {
      const auto side = static_cast<double>(dog::kSide);
      canvas.drawImage(*rendered.image, {w / 2 - side / 2, down(dog::kBottom + side), side, side});
    }

    drawCentredLine(canvas, text::kTitle, text::kTitleStyle, w, h);
    const render::FittedLine name =
        render::fitLine(canvas, pupName.empty() ? text::kDefaultName : std::string_view(pupName),
                        text::kNameStyle.font, text::kNameStyle.size, text::kMinNameSize,
                        w - 2 * text::kNameSideMargin);
    TextStyle nameStyle = text::kNameStyle;
    nameStyle.size = name.size;
    drawCentredLine(canvas, name.text, nameStyle, w, h);
    drawCentredLine(canvas, breed.name, text::kBreedStyle, w, h);
    drawCentredLine(canvas, pupCardStatsLine(treatsToday, waterCups), text::kStatsStyle, w, h);
  }
  surface->flush();
  surface.reset();
  render::nativeToRGBA(image.bytes);
  return image;
}

}  // namespace tailwick
