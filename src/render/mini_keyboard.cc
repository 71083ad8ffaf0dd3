// The little keyboard that slides in under the front paws while the user types: a rounded base,
// a row of six keys and a bottom row with the space bar, in one of three colour themes, with the
// struck key pressed down and a spark above each striking paw.
#include <algorithm>

#include "dog_drawing.h"

namespace tailwick::render {
namespace {

// The keyboard rises this far into place as it slides in.
constexpr double kSlideDistance = 12;

// The colours of one theme: the base, the keys, and the accent of pressed keys and sparks.
struct Theme {
  KeyboardTheme theme;
  PlatformColor base;
  PlatformColor key;
  PlatformColor accent;
};

constexpr Theme kThemes[] = {
    {KeyboardTheme::cream, {0.93, 0.89, 0.82, 1}, {0.99, 0.98, 0.95, 1}, {0.98, 0.78, 0.34, 1}},
    {KeyboardTheme::dark, {0.19, 0.21, 0.25, 1}, {0.31, 0.34, 0.40, 1}, {0.32, 0.84, 0.78, 1}},
    {KeyboardTheme::mint, {0.76, 0.93, 0.86, 1}, {0.96, 0.99, 0.97, 1}, {0.99, 0.65, 0.73, 1}},
};

// The base: a wide tray from x = 20 to 108 and y = 97 to 113 with rounded corners.
namespace base {
constexpr Point kStart{27, 97};
constexpr Step kSteps[] = {
    lineStep({101, 97}),  quadStep({106, 102}, {105, 97}),
    lineStep({108, 109}), quadStep({103, 113}, {108, 113}),
    lineStep({25, 113}),  quadStep({20, 109}, {20, 113}),
    lineStep({22, 102}),  quadStep({27, 97}, {23, 97}),
};
constexpr double kOutlineWidth = 2.5;
}  // namespace base

// The keys: rounded rectangles with a thin outline; a pressed key sits lower and takes the
// accent colour.
namespace keys {
constexpr double kCornerRadius = 1.5;
constexpr double kOutlineAlpha = 0.65;  // times the slide
constexpr double kOutlineWidth = 1.1;
constexpr double kMinStrike = 0.1;

constexpr int kTopRowCount = 6;
constexpr double kTopRowX = 28.5;
constexpr double kTopRowPitch = 12;
constexpr double kTopRowWidth = 10;
constexpr double kHeight = 4.5;
constexpr double kTopRowY = 99.2;
constexpr double kTopRowPressedY = 100.7;

constexpr Rect kBottomLeft{27.5, 105.5, 13, 4.5};
constexpr Rect kBottomRight{87.5, 105.5, 13, 4.5};
constexpr double kSpaceX = 42.5;
constexpr double kSpaceWidth = 43;
constexpr double kSpaceY = 105.5;
constexpr double kSpacePressedY = 106.5;
}  // namespace keys

// A spark above each paw that strikes hard enough.
namespace sparks {
constexpr double kMinStrike = 0.25;
constexpr double kRadius = 3.4;  // times the strike
constexpr Point kLeft{34, 92};
constexpr Point kRight{94, 92};
}  // namespace sparks

const Theme& themeOf(KeyboardTheme theme) {
  for (const Theme& entry : kThemes) {
    if (entry.theme == theme) return entry;
  }
  return kThemes[0];
}

void drawKey(Canvas& canvas, Rect bounds, const PlatformColor& fill, const PlatformColor& outline) {
  const Path key = Path::roundedRect(bounds, keys::kCornerRadius);
  canvas.fill(key, fill);
  canvas.stroke(key, outline, keys::kOutlineWidth);
}

void drawSpark(Canvas& canvas, Point at, double strike, const PlatformColor& accent) {
  if (!(strike > sparks::kMinStrike)) return;
  SavedState frame(canvas);
  canvas.translate(at);
  canvas.fill(sparkleStar(sparks::kRadius * strike), accent);
}

}  // namespace

// The top-row key pressed by a strike on `activeKeyIndex`: the remainder keeps the index's sign, so
// a negative index presses none. Nothing without a strike.
std::optional<int> pressedTopRowKey(std::int64_t activeKeyIndex, double strike) {
  if (!(strike > keys::kMinStrike)) return std::nullopt;
  const std::int64_t key = activeKeyIndex % keys::kTopRowCount;
  if (key < 0) return std::nullopt;
  return static_cast<int>(key);
}

void drawMiniKeyboard(Canvas& canvas, const ResolvedPalette& palette, const PetPose& pose) {
  const double a = pose.keyboardProgress;
  const double strike = std::max(pose.leftKeyStrike, pose.rightKeyStrike);
  const Theme& theme = themeOf(pose.keyboardTheme);
  const PlatformColor baseColor = withAlpha(theme.base, a);
  const PlatformColor keyColor = withAlpha(theme.key, a);
  const PlatformColor accent = withAlpha(theme.accent, a);
  const PlatformColor keyOutline = withAlpha(palette.outline, keys::kOutlineAlpha * a);

  SavedState slide(canvas);
  canvas.translate(0, kSlideDistance * (1 - a));

  const Path tray = Path::outline(base::kStart, base::kSteps);
  canvas.fill(tray, baseColor);
  canvas.stroke(tray, withAlpha(palette.outline, a), base::kOutlineWidth);

  const std::optional<int> pressed = pressedTopRowKey(pose.activeKeyIndex, strike);
  for (int i = 0; i < keys::kTopRowCount; ++i) {
    const bool down = pressed == i;
    drawKey(canvas,
            {keys::kTopRowX + keys::kTopRowPitch * i, down ? keys::kTopRowPressedY : keys::kTopRowY,
             keys::kTopRowWidth, keys::kHeight},
            down ? accent : keyColor, keyOutline);
  }

  const bool spaceDown = strike > keys::kMinStrike;
  drawKey(canvas, keys::kBottomLeft, keyColor, keyOutline);
  drawKey(canvas,
          {keys::kSpaceX, spaceDown ? keys::kSpacePressedY : keys::kSpaceY, keys::kSpaceWidth,
           keys::kHeight},
          spaceDown ? accent : keyColor, keyOutline);
  drawKey(canvas, keys::kBottomRight, keyColor, keyOutline);

  drawSpark(canvas, sparks::kLeft, pose.leftKeyStrike, accent);
  drawSpark(canvas, sparks::kRight, pose.rightKeyStrike, accent);
}

}  // namespace tailwick::render
