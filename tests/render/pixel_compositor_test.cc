#include "tailwick/render/pixel_compositor.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

#include "tailwick/render/frame_render_key.h"

namespace tailwick {
namespace {

// A breed with three letters: P opaque red, S opaque green, H half-transparent blue.
BreedPreset pixelBreed() {
  BreedPreset breed;
  breed.id = "pixel";
  breed.earStyle = EarStyle::floppy;
  breed.tailStyle = TailStyle::curled;
  breed.palette = {{"P", "#FF0000"}, {"S", "#00FF00"}, {"H", "#0000FF80"}, {"\xC3\xA9", "#FFFFFF"}};
  return breed;
}

using RGBA = std::array<int, 4>;
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kGreen{0, 255, 0, 255};
constexpr RGBA kNone{0, 0, 0, 0};

RGBA at(const std::vector<std::uint8_t>& rgba, std::int64_t side, std::int64_t x, std::int64_t y) {
  const std::size_t i = static_cast<std::size_t>((x + y * side) * 4);
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

AnimationFrameSpec frameOf(std::string body, std::string head = "", std::string face = "") {
  AnimationFrameSpec frame;
  frame.body = std::move(body);
  frame.head = std::move(head);
  frame.face = std::move(face);
  frame.earPose = "up";
  frame.tailVariant = "wag";
  return frame;
}

TEST(ComposeRGBA, AFrameOfUnknownSpritesIsAnEmptyCanvas) {
  const PixelCompositor compositor(SpriteBank{}, 32);
  const std::vector<std::uint8_t> rgba =
      compositor.composeRGBA(pixelBreed(), {}, frameOf("nothing", "none", "normal"), {1, 1});
  EXPECT_EQ(rgba, std::vector<std::uint8_t>(32 * 32 * 4, 0));
}

TEST(ComposeRGBA, PaintsLayersInOrderWithoutBlending) {
  SpriteBank sprites;
  sprites.tails["curled_wag"] = {"SSSS"};
  sprites.bodies["body"] = {"PPP", "P.P"};
  sprites.heads["head"] = {"H"};  // half-transparent blue over the body's red
  const PixelCompositor compositor(sprites, 4);
  const std::vector<std::uint8_t> rgba =
      compositor.composeRGBA(pixelBreed(), {}, frameOf("body", "head"), {});
  EXPECT_EQ(at(rgba, 4, 0, 0), (RGBA{0, 0, 255, 128}));
  EXPECT_EQ(at(rgba, 4, 1, 0), kRed);    // the body covers the tail
  EXPECT_EQ(at(rgba, 4, 3, 0), kGreen);  // the tail where the body is shorter
  EXPECT_EQ(at(rgba, 4, 1, 1), kNone);   // "." leaves the pixel alone
}

TEST(ComposeRGBA, BuildsTailAndEarNamesFromTheBreed) {
  SpriteBank sprites;
  sprites.tails["curled_wag"] = {"P"};
  sprites.tails["sleep_tail"] = {".S"};
  sprites.ears["floppy_up"] = {"..S"};
  const PixelCompositor compositor(sprites, 4);
  AnimationFrameSpec frame = frameOf("");
  std::vector<std::uint8_t> rgba = compositor.composeRGBA(pixelBreed(), {}, frame, {});
  EXPECT_EQ(at(rgba, 4, 0, 0), kRed);
  EXPECT_EQ(at(rgba, 4, 2, 0), kGreen);
  frame.tailVariant = "sleep";
  rgba = compositor.composeRGBA(pixelBreed(), {}, frame, {});
  EXPECT_EQ(at(rgba, 4, 0, 0), kNone);
  EXPECT_EQ(at(rgba, 4, 1, 0), kGreen);
}

TEST(ComposeRGBA, CutsSpritesAtTheCanvasEdges) {
  SpriteBank sprites;
  sprites.bodies["long"] = {"PPPPPPPP"};
  sprites.heads["head"] = {"SS", "SS"};
  const PixelCompositor compositor(sprites, 3);
  AnimationFrameSpec frame = frameOf("long", "head");
  frame.headOffset = {-1, -1};
  const std::vector<std::uint8_t> rgba = compositor.composeRGBA(pixelBreed(), {}, frame, {});
  ASSERT_EQ(rgba.size(), 3u * 3 * 4);
  EXPECT_EQ(at(rgba, 3, 0, 0), kGreen);  // only the head's bottom-right pixel is left
  EXPECT_EQ(at(rgba, 3, 1, 0), kRed);
  EXPECT_EQ(at(rgba, 3, 2, 0), kRed);
  EXPECT_EQ(at(rgba, 3, 0, 1), kNone);

  // Offsets of any size are only off the canvas.
  frame.headOffset = {std::numeric_limits<std::int64_t>::max(),
                      std::numeric_limits<std::int64_t>::min()};
  EXPECT_EQ(at(compositor.composeRGBA(pixelBreed(), {}, frame, {}), 3, 0, 0), kRed);
}

TEST(ComposeRGBA, ReadsLettersThatAreNotASCIIAndSkipsUnknownOnes) {
  SpriteBank sprites;
  sprites.bodies["body"] = {"\xC3\xA9QP"};  // é, an unknown letter, P
  const PixelCompositor compositor(sprites, 3);
  const std::vector<std::uint8_t> rgba =
      compositor.composeRGBA(pixelBreed(), {}, frameOf("body"), {});
  EXPECT_EQ(at(rgba, 3, 0, 0), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(at(rgba, 3, 1, 0), kNone);
  EXPECT_EQ(at(rgba, 3, 2, 0), kRed);  // é is one character, so P is the third column
}

TEST(ComposeRGBA, OverridesReplaceTheBreedsColours) {
  SpriteBank sprites;
  sprites.bodies["body"] = {"PS"};
  const PixelCompositor compositor(sprites, 2);
  const std::vector<std::uint8_t> rgba =
      compositor.composeRGBA(pixelBreed(), {{"P", "#000000"}, {"S", "green"}}, frameOf("body"), {});
  EXPECT_EQ(at(rgba, 2, 0, 0), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(at(rgba, 2, 1, 0), kGreen);  // an override that is no colour changes nothing
}

// A 20-column face: eye pixels in columns 0 and 19 of row 0, a nose in column 15 of row 0 and a
// mouth in column 0 of row 14.
Sprite faceSprite() {
  Sprite face(15, std::string(20, '.'));
  face[0][0] = 'P';
  face[0][19] = 'P';
  face[0][15] = 'S';
  face[14][0] = 'S';
  return face;
}

TEST(ComposeRGBA, ShiftsOnlyTheEyeRegionsOfTrackingFaces) {
  SpriteBank sprites;
  sprites.faces["normal"] = faceSprite();
  sprites.faces["happy"] = faceSprite();
  sprites.faces["alert"] = faceSprite();
  const PixelCompositor compositor(sprites, 24);
  AnimationFrameSpec frame = frameOf("", "", "normal");
  frame.headOffset = {2, 2};

  // Limited to one pixel each way: (+1, -1).
  std::vector<std::uint8_t> rgba = compositor.composeRGBA(pixelBreed(), {}, frame, {5, -3});
  EXPECT_EQ(at(rgba, 24, 3, 1), kRed);
  EXPECT_EQ(at(rgba, 24, 22, 1), kRed);
  EXPECT_EQ(at(rgba, 24, 2, 2), kNone);
  EXPECT_EQ(at(rgba, 24, 17, 2), kGreen);  // between the eyes: not moved
  EXPECT_EQ(at(rgba, 24, 2, 16), kGreen);  // below the eyes: not moved

  frame.face = "happy";
  rgba = compositor.composeRGBA(pixelBreed(), {}, frame, {5, -3});
  EXPECT_EQ(at(rgba, 24, 2, 2), kRed);
  EXPECT_EQ(at(rgba, 24, 3, 1), kNone);

  // A tracking face without an offset is painted like any other sprite.
  frame.face = "alert";
  const std::vector<std::uint8_t> alert = compositor.composeRGBA(pixelBreed(), {}, frame, {0, 0});
  frame.face = "happy";
  EXPECT_EQ(alert, compositor.composeRGBA(pixelBreed(), {}, frame, {0, 0}));
  EXPECT_EQ(alert, rgba);
}

TEST(PixelCompositor, LimitsTheCanvasItAllocates) {
  EXPECT_EQ(PixelCompositor(SpriteBank{}, std::numeric_limits<std::int64_t>::max()).canvasSize(),
            PixelCompositor::kMaxCanvasSize);
  const PixelCompositor empty(SpriteBank{}, -4);
  EXPECT_EQ(empty.canvasSize(), 0);
  EXPECT_TRUE(empty.composeRGBA(pixelBreed(), {}, frameOf("body"), {}).empty());
  EXPECT_FALSE(empty.makeCGImage({}));
}

TEST(MakeCGImage, WrapsOnlyABufferOfTheCanvasSize) {
  const PixelCompositor compositor(SpriteBank{}, 2);
  const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const std::optional<RGBAImage> image = compositor.makeCGImage(rgba);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->alpha, AlphaMode::straight);
  EXPECT_EQ(image->bytes, rgba);
  EXPECT_FALSE(compositor.makeCGImage(std::span(rgba).first(12)));
  EXPECT_FALSE(compositor.makeCGImage(std::vector<std::uint8_t>(20)));
}

TEST(IsOpaque, ComparesAlphaStrictlyAndRefusesWhatItCannotRead) {
  const PixelCompositor compositor(SpriteBank{}, 2);
  const std::vector<std::uint8_t> rgba = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 255};
  EXPECT_TRUE(compositor.isOpaque(rgba, 0, 0, 0));
  EXPECT_FALSE(compositor.isOpaque(rgba, 1, 0, 0));
  EXPECT_TRUE(compositor.isOpaque(rgba, 0, 1, 199));
  EXPECT_FALSE(compositor.isOpaque(rgba, 0, 1, 200));
  EXPECT_FALSE(compositor.isOpaque(rgba, 2, 0, 0));
  EXPECT_FALSE(compositor.isOpaque(rgba, -1, 0, 0));
  EXPECT_FALSE(compositor.isOpaque(rgba, 0, 2, 0));
  EXPECT_FALSE(compositor.isOpaque(std::span(rgba).first(15), 1, 1, 0));
  EXPECT_TRUE(compositor.isOpaque(rgba, 1, 1, 0));
}

TEST(FrameRenderKey, EqualsOnlyOnAllEightFieldsAndHashesAlike) {
  const FrameRenderKey base{"shiba", std::nullopt, "#00FF00", std::nullopt, PetState::sniff, 2, 1,
                            -1};
  std::vector<FrameRenderKey> others(8, base);
  others[0].breedID = "corgi";
  others[1].primaryOverride = "#00FF00";
  others[2].secondaryOverride = std::nullopt;
  others[3].collarOverride = "";
  others[4].state = PetState::sleep;
  others[5].frameIndex = 3;
  others[6].pupilX = 0;
  others[7].pupilY = 0;

  std::unordered_set<FrameRenderKey> cache = {base};
  EXPECT_TRUE(cache.contains(FrameRenderKey(base)));
  EXPECT_EQ(std::hash<FrameRenderKey>{}(base), std::hash<FrameRenderKey>{}(FrameRenderKey(base)));
  for (std::size_t i = 0; i < others.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(others[i], base);
    EXPECT_FALSE(cache.contains(others[i]));
  }
}

}  // namespace
}  // namespace tailwick
