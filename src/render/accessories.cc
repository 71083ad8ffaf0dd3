// What the dog wears: the bowtie or bandana under the chin (body layer, over the collar) and the
// glasses, crown or headphones on the head (head layer, over the face).
#include "dog_drawing.h"

namespace tailwick::render {
namespace {

// The bowtie: two wings meeting at the throat (64, 76), tied with a round gold knot.
namespace bowtie {
constexpr Point kKnotPoint{64, 76};
constexpr Step kLeftWing[] = {lineStep({54, 71.5}), quadStep({54, 80.5}, {51.5, 76})};
constexpr Step kRightWing[] = {lineStep({74, 71.5}), quadStep({74, 80.5}, {76.5, 76})};
constexpr double kOutlineWidth = 2;
constexpr Rect kKnot{61.5, 73.5, 5, 5};
constexpr double kKnotOutlineWidth = 1.8;
}  // namespace bowtie

// The bandana: a triangle of cloth hanging from the collar line to a point at (64, 88).
namespace bandana {
constexpr Point kStart{52, 74};
constexpr Step kSteps[] = {
    lineStep({76, 74}),
    quadStep({64, 88}, {72, 83}),
    quadStep({52, 74}, {56, 83}),
};
constexpr double kOutlineWidth = 2.2;
}  // namespace bandana

// Round glasses over both eyes, tinted a faint blue, in a gold frame with a bridge.
namespace glasses {
constexpr Rect kLenses[] = {{42.5, 44.5, 15.5, 13.5}, {70, 44.5, 15.5, 13.5}};
constexpr PlatformColor kTint{0.8, 0.94, 1, 0.25};
constexpr double kFrameWidth = 2.4;
constexpr Point kBridgeStart{58, 50.5};
constexpr Point kBridgeEnd{70, 50.5};
constexpr Point kBridgeControl{64, 48.5};
}  // namespace glasses

// The crown: a band with three points standing on the top of the head.
namespace crown {
constexpr Point kStart{55, 31};
constexpr Step kSteps[] = {
    lineStep({53.5, 21.5}), lineStep({59.5, 26}),   lineStep({64, 19.5}),
    lineStep({68.5, 26}),   lineStep({74.5, 21.5}), lineStep({73, 31}),
};
constexpr double kOutlineWidth = 2.2;
}  // namespace crown

// Headphones: a band arching over the head between two ear cups at its sides.
namespace headphones {
constexpr Point kBandStart{36, 50};
constexpr Point kBandEnd{92, 50};
constexpr Point kBandControl1{36, 21};
constexpr Point kBandControl2{92, 21};
constexpr double kBandWidth = 3.6;
constexpr Rect kCups[] = {{31, 45, 8, 15}, {89, 45, 8, 15}};
constexpr double kCupCornerRadius = 4;
constexpr double kCupOutlineWidth = 2.2;
}  // namespace headphones

void drawBowtie(Canvas& canvas, const ResolvedPalette& palette) {
  Path wings;
  wings.addOutline(bowtie::kKnotPoint, bowtie::kLeftWing);
  wings.addOutline(bowtie::kKnotPoint, bowtie::kRightWing);
  canvas.fill(wings, palette.collar);
  canvas.stroke(wings, palette.outline, bowtie::kOutlineWidth);
  const Path knot = Path::ellipse(bowtie::kKnot);
  canvas.fill(knot, palette.gold);
  canvas.stroke(knot, palette.outline, bowtie::kKnotOutlineWidth);
}

void drawBandana(Canvas& canvas, const ResolvedPalette& palette) {
  const Path cloth = Path::outline(bandana::kStart, bandana::kSteps);
  canvas.fill(cloth, palette.collar);
  canvas.stroke(cloth, palette.outline, bandana::kOutlineWidth);
}

void drawCrown(Canvas& canvas, const ResolvedPalette& palette) {
  const Path band = Path::outline(crown::kStart, crown::kSteps);
  canvas.fill(band, palette.gold);
  canvas.stroke(band, palette.outline, crown::kOutlineWidth);
}

void drawHeadphones(Canvas& canvas, const ResolvedPalette& palette) {
  const Path band =
      Path()
          .moveTo(headphones::kBandStart)
          .cubicTo(headphones::kBandEnd, headphones::kBandControl1, headphones::kBandControl2);
  canvas.stroke(band, palette.collar, headphones::kBandWidth);
  Path cups;
  for (const Rect& cup : headphones::kCups) cups.addRoundedRect(cup, headphones::kCupCornerRadius);
  canvas.fill(cups, palette.collar);
  for (const Rect& cup : headphones::kCups) {
    canvas.stroke(Path::roundedRect(cup, headphones::kCupCornerRadius), palette.outline,
                  headphones::kCupOutlineWidth);
  }
}

}  // namespace

void drawGlasses(Canvas& canvas, const ResolvedPalette& palette) {
  Path lenses;
  for (const Rect& lens : glasses::kLenses) lenses.addEllipse(lens);
  canvas.fill(lenses, glasses::kTint);
  // The frame keeps the surface's own caps and joins.
  canvas.stroke(lenses, palette.gold, glasses::kFrameWidth, LineStyle::surfaceDefault);
  const Path bridge =
      Path().moveTo(glasses::kBridgeStart).quadTo(glasses::kBridgeEnd, glasses::kBridgeControl);
  canvas.stroke(bridge, palette.gold, glasses::kFrameWidth, LineStyle::surfaceDefault);
}

void drawBodyAccessory(Canvas& canvas, DogAccessory accessory, const ResolvedPalette& palette) {
  switch (accessory) {
    case DogAccessory::bowtie:
      drawBowtie(canvas, palette);
      break;
    case DogAccessory::bandana:
      drawBandana(canvas, palette);
      break;
    case DogAccessory::none:
    case DogAccessory::glasses:
    case DogAccessory::crown:
    case DogAccessory::headphones:
      break;
  }
}

void drawHeadAccessory(Canvas& canvas, DogAccessory accessory, const ResolvedPalette& palette) {
  switch (accessory) {
    case DogAccessory::glasses:
      drawGlasses(canvas, palette);
      break;
    case DogAccessory::crown:
      drawCrown(canvas, palette);
      break;
    case DogAccessory::headphones:
      drawHeadphones(canvas, palette);
      break;
    case DogAccessory::none:
    case DogAccessory::bandana:
    case DogAccessory::bowtie:
      break;
  }
}

}  // namespace tailwick::render
