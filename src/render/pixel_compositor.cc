#include "tailwick/render/pixel_compositor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "hit_test.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

// The tail sprite of a frame whose tail variant is "sleep", whatever the breed's tail style.
constexpr std::string_view kSleepVariant = "sleep";
constexpr std::string_view kSleepTail = "sleep_tail";
constexpr char kTransparent = '.';

// Faces whose pupils follow the pointer, and the eye regions of a face sprite that move with
// them: rows above kEyeRowsEnd, except the columns between the eyes.
constexpr std::string_view kTrackingFaces[] = {"normal", "alert"};
constexpr std::int64_t kEyeRowsEnd = 14;
constexpr std::int64_t kBetweenEyesStart = 14;
constexpr std::int64_t kBetweenEyesEnd = 18;
constexpr std::int64_t kMaxPupilShift = 1;

// An offset this far puts any sprite wholly off the canvas; limiting offsets to it keeps the
// position arithmetic far from overflow.
constexpr std::int64_t kOffsetLimit = std::int64_t{1} << 40;

// The six layers in painting order: which map holds the sprite, and whether the head offset moves
// it.
enum class SpriteName { tail, body, head, ears, face, fx };
struct Layer {
  SpriteMap SpriteBank::*map;
  SpriteName name;
  bool followsHead;
};
constexpr Layer kLayers[] = {
    {&SpriteBank::tails, SpriteName::tail, false}, {&SpriteBank::bodies, SpriteName::body, false},
    {&SpriteBank::heads, SpriteName::head, true},  {&SpriteBank::ears, SpriteName::ears, true},
    {&SpriteBank::faces, SpriteName::face, true},  {&SpriteBank::fx, SpriteName::fx, false},
};

std::string spriteName(SpriteName name, const BreedPreset& breed, const AnimationFrameSpec& frame) {
  switch (name) {
    case SpriteName::tail:
      if (frame.tailVariant == kSleepVariant) return std::string(kSleepTail);
      return std::string(rawValue(breed.tailStyle)) + "_" + frame.tailVariant;
    case SpriteName::body:
      return frame.body;
    case SpriteName::head:
      return frame.head;
    case SpriteName::ears:
      return std::string(rawValue(breed.earStyle)) + "_" + frame.earPose;
    case SpriteName::face:
      return frame.face;
    case SpriteName::fx:
      return frame.fx;
  }
  return {};
}

// Calls `visit(column, character)` for every user-perceived character of a sprite row.
template <typename Visit>
void forEachCharacter(std::string_view row, Visit visit) {
  const bool ascii = std::all_of(row.begin(), row.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      visit(static_cast<std::int64_t>(column), row.substr(column, 1));
    }
    return;
  }
  std::int64_t column = 0;
  while (!row.empty()) {
    const std::size_t length = text::firstCharacters(row, 1).size();
    if (length == 0) break;
    visit(column++, row.substr(0, length));
    row.remove_prefix(length);
  }
}

class Painter {
 public:
  Painter(const CharacterPalette& palette, std::vector<std::uint8_t>& buffer, std::int64_t side)
      : palette_(palette), buffer_(buffer), side_(side) {
    for (const auto& [letter, color] : palette) {
      if (letter.size() == 1 && static_cast<unsigned char>(letter[0]) < ascii_.size()) {
        ascii_[static_cast<unsigned char>(letter[0])] = color;
      }
    }
  }

  // Paints `sprite` at (ox, oy); with `pupils`, the eye regions move by that much more.
  void paint(const Sprite& sprite, std::int64_t ox, std::int64_t oy,
             std::optional<PupilOffset> pupils) {
    ox = std::clamp(ox, -kOffsetLimit, kOffsetLimit);
    oy = std::clamp(oy, -kOffsetLimit, kOffsetLimit);
    for (std::size_t index = 0; index < sprite.size(); ++index) {
      const auto r = static_cast<std::int64_t>(index);
      if (!pupils && !onCanvas(r + oy)) continue;
      forEachCharacter(sprite[index], [&](std::int64_t c, std::string_view character) {
        if (character.size() == 1 && character[0] == kTransparent) return;
        std::int64_t x = c + ox;
        std::int64_t y = r + oy;
        if (pupils && r < kEyeRowsEnd && (c < kBetweenEyesStart || c >= kBetweenEyesEnd)) {
          x += pupils->x;
          y += pupils->y;
        }
        if (!onCanvas(x) || !onCanvas(y)) return;
        const std::optional<ColorRGBA> color = colorOf(character);
        if (!color) return;
        std::uint8_t* pixel = &buffer_[static_cast<std::size_t>((x + y * side_) * 4)];
        pixel[0] = color->r;
        pixel[1] = color->g;
        pixel[2] = color->b;
        pixel[3] = color->a;
      });
    }
  }

 private:
  bool onCanvas(std::int64_t coordinate) const { return coordinate >= 0 && coordinate < side_; }

  std::optional<ColorRGBA> colorOf(std::string_view character) const {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < ascii_.size()) {
      return ascii_[static_cast<unsigned char>(character[0])];
    }
    const auto found = palette_.find(character);
    if (found == palette_.end()) return std::nullopt;
    return found->second;
  }

  const CharacterPalette& palette_;
  std::array<std::optional<ColorRGBA>, 128> ascii_{};
  std::vector<std::uint8_t>& buffer_;
  std::int64_t side_;
};

}  // namespace

PixelCompositor::PixelCompositor(SpriteBank sprites, std::int64_t canvasSize)
    : sprites_(std::move(sprites)),
      canvasSize_(std::clamp(canvasSize, std::int64_t{0}, kMaxCanvasSize)) {}

std::vector<std::uint8_t> PixelCompositor::composeRGBA(
    const BreedPreset& breed, const std::map<std::string, std::string>& paletteOverrides,
    const AnimationFrameSpec& frame, PupilOffset pupilOffset) const {
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(canvasSize_ * canvasSize_ * 4), 0);
  const CharacterPalette palette = breed.resolvedPalette(paletteOverrides);
  Painter painter(palette, buffer, canvasSize_);
  const std::int64_t hx = frame.headOffsetX();
  const std::int64_t hy = frame.headOffsetY();

  for (const Layer& layer : kLayers) {
    const std::string name = spriteName(layer.name, breed, frame);
    const SpriteMap& map = sprites_.*layer.map;
    const auto found = map.find(name);
    if (found == map.end()) continue;
    std::optional<PupilOffset> pupils;
    const bool tracking = layer.name == SpriteName::face &&
                          std::find(std::begin(kTrackingFaces), std::end(kTrackingFaces), name) !=
                              std::end(kTrackingFaces);
    if (tracking && (pupilOffset.x != 0 || pupilOffset.y != 0)) {
      pupils = PupilOffset{std::clamp(pupilOffset.x, -kMaxPupilShift, kMaxPupilShift),
                           std::clamp(pupilOffset.y, -kMaxPupilShift, kMaxPupilShift)};
    }
    painter.paint(found->second, layer.followsHead ? hx : 0, layer.followsHead ? hy : 0, pupils);
  }
  return buffer;
}

std::optional<RGBAImage> PixelCompositor::makeCGImage(std::span<const std::uint8_t> rgba) const {
  if (canvasSize_ == 0 || rgba.size() != static_cast<std::size_t>(canvasSize_ * canvasSize_ * 4)) {
    return std::nullopt;
  }
  return RGBAImage{canvasSize_, canvasSize_, AlphaMode::straight, {rgba.begin(), rgba.end()}};
}

bool PixelCompositor::isOpaque(std::span<const std::uint8_t> rgba, std::int64_t pixelX,
                               std::int64_t pixelY, std::uint8_t threshold) const {
  return render::alphaAbove(rgba, canvasSize_, pixelX, pixelY, threshold);
}

}  // namespace tailwick
