#include "tailwick/render/pixel_compositor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "hit_test.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

// The tail sprite of a frame whose tail variant is "sleep", whatever the breed's tail style.
constexpr std::string_view kSleepVariant = "sleep";
constexpr std::string_view kSleepTail = "sleep_tail";
constexpr char kTransparent = '.';
// A colour is copied into the buffer as its four bytes r, g, b, a.
static_assert(sizeof(ColorRGBA) == 4);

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

bool isASCII(std::string_view row) {
  // Without an early exit the compiler turns this into vector code.
  unsigned bits = 0;
  for (char c : row) bits |= static_cast<unsigned char>(c);
  return bits < 0x80;
}

class Painter {
 public:
  Painter(const CharacterPalette& palette, std::vector<std::uint8_t>& buffer, std::int64_t side)
      : palette_(palette), buffer_(buffer), side_(side) {
    for (const auto& [letter, color] : palette) {
      const std::size_t byte = letter.size() == 1 ? static_cast<unsigned char>(letter[0]) : 0xFFu;
      if (byte < colors_.size() && letter[0] != kTransparent) {
        colors_[byte] = color;
        painted_[byte] = true;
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
      const std::string_view row = sprite[index];
      const auto place = [&](std::int64_t c, const ColorRGBA& color) {
        std::int64_t x = c + ox;
        std::int64_t y = r + oy;
        if (pupils && r < kEyeRowsEnd && (c < kBetweenEyesStart || c >= kBetweenEyesEnd)) {
          x += pupils->x;
          y += pupils->y;
        }
        if (!onCanvas(x) || !onCanvas(y)) return;
        std::uint8_t* pixel = &buffer_[static_cast<std::size_t>((x + y * side_) * 4)];
        pixel[0] = color.r;
        pixel[1] = color.g;
        pixel[2] = color.b;
        pixel[3] = color.a;
      };
      if (isASCII(row)) {
        // One byte is one character: the common case, looked up in a table. Without a pupil
        // shift the row's on-canvas columns are known up front.
        const bool shifted = pupils && r < kEyeRowsEnd;
        const auto length = static_cast<std::int64_t>(row.size());
        const std::int64_t first = shifted ? 0 : std::clamp(-ox, std::int64_t{0}, length);
        const std::int64_t last = shifted ? length : std::clamp(side_ - ox, first, length);
        const std::int64_t rowStart = (r + oy) * side_ + ox;
        for (std::int64_t c = first; c < last; ++c) {
          const auto byte = static_cast<unsigned char>(row[static_cast<std::size_t>(c)]);
          if (!painted_[byte]) continue;
          if (shifted) {
            place(c, colors_[byte]);
          } else {
            std::memcpy(&buffer_[static_cast<std::size_t>((rowStart + c) * 4)], &colors_[byte], 4);
          }
        }
        continue;
      }
      std::int64_t c = 0;
      for (std::string_view rest = row; !rest.empty(); ++c) {
        const std::size_t length = text::firstCharacters(rest, 1).size();
        if (length == 0) break;
        const std::string_view character = rest.substr(0, length);
        rest.remove_prefix(length);
        if (character.size() == 1 && character[0] == kTransparent) continue;
        const auto found = palette_.find(character);
        if (found != palette_.end()) place(c, found->second);
      }
    }
  }

 private:
  bool onCanvas(std::int64_t coordinate) const { return coordinate >= 0 && coordinate < side_; }

  const CharacterPalette& palette_;
  // The colours of single-byte letters, and which of them paint (never ".").
  std::array<ColorRGBA, 128> colors_{};
  std::array<bool, 128> painted_{};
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
