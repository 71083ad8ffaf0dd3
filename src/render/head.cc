// The dog's round head with its coat markings: the muzzle marking of the user's snout choice or
// of the breed's pattern, eyebrow pips, spots and a soft shine.
#include <optional>
#include <span>

#include "dog_drawing.h"
#include "tailwick/render/accent_color.h"

namespace tailwick::render {
namespace {

// The head: four cubics from the crown (64, 30) round the right cheek, the chin (64, 74) and the
// left cheek; the coat fills it and everything is clipped to it.
namespace head {
constexpr Point kCrown{64, 30};
constexpr Step kOutline[] = {
    cubicStep({92, 54}, {82, 30}, {92, 39}),
    cubicStep({64, 74}, {92, 67}, {81, 74}),
    cubicStep({36, 54}, {47, 74}, {36, 67}),
    cubicStep({64, 30}, {36, 39}, {46, 30}),
};
constexpr Rect kCoat{32, 26, 64, 52};
constexpr double kOutlineWidth = 3.1;
constexpr Rect kShine{50, 32, 28, 9};
constexpr PlatformColor kShineColor{1, 1, 1, 0.14};
}  // namespace head

// Eyebrow pips: two light dots above the eyes.
constexpr Rect kEyebrowPips[] = {{48.5, 44, 5, 3.4}, {74.5, 44, 5, 3.4}};

// The user's spots on the head, in the order they appear as the density grows.
namespace spots {
constexpr Rect kPlaces[] = {{40, 36, 8, 7}, {78, 37, 8, 7}, {39, 57, 6, 5}, {82, 58, 7, 6}};
constexpr int kMax = 4;
constexpr double kAlpha = 0.85;
constexpr double kMinDensity = 0.02;
}  // namespace spots

// The muzzle markings. Each is a few ellipses in one colour, then, for some, one more shape: the
// blaze stripe up the forehead, the shiba's wavy mask, the husky's dark forehead wedge.
enum class Marking {
  none,
  blaze,
  snoutTuxedo,
  eyePatch,
  shibaMask,
  corgiBib,
  huskyMask,
  spotted,
  breedTuxedo,
  plain
};
enum class Extra { none, blazeStripe, shibaMask, huskyWedge };

constexpr Rect kBlazeMuzzle[] = {{35, 56, 58, 22}};
constexpr Rect kSnoutTuxedo[] = {{46, 55, 36, 22}, {60.5, 44, 7, 16}};
constexpr Rect kEyePatch[] = {{41.5, 42.5, 17.5, 17.5}};
constexpr Rect kHuskyMask[] = {{42, 42, 21, 26}, {65, 42, 21, 26}, {37, 55, 54, 22}};
constexpr Rect kSpottedMarks[] = {{42, 35, 10, 8}, {77, 47, 11, 10}, {40, 57, 7, 6}};
constexpr Rect kBreedTuxedo[] = {{48, 56, 32, 20}, {61, 46, 6, 14}};
constexpr Rect kPlainMuzzle[] = {{44, 53, 40, 22}};

struct MarkingRow {
  Marking marking;
  std::span<const Rect> ellipses;
  PlatformColor ResolvedPalette::*color;
  std::optional<double> alpha;  // replaces the colour's own alpha
  bool accent;                  // the coat's accent colour, the palette colour as fallback
  Extra extra;
};

constexpr MarkingRow kMarkings[] = {
    {Marking::none, {}, &ResolvedPalette::belly, {}, false, Extra::none},
    {Marking::blaze, kBlazeMuzzle, &ResolvedPalette::belly, {}, false, Extra::blazeStripe},
    {Marking::snoutTuxedo, kSnoutTuxedo, &ResolvedPalette::belly, {}, false, Extra::none},
    {Marking::eyePatch, kEyePatch, &ResolvedPalette::dark, {}, true, Extra::none},
    {Marking::shibaMask, {}, &ResolvedPalette::belly, {}, false, Extra::shibaMask},
    {Marking::corgiBib, kBlazeMuzzle, &ResolvedPalette::belly, {}, false, Extra::blazeStripe},
    {Marking::huskyMask, kHuskyMask, &ResolvedPalette::belly, {}, false, Extra::huskyWedge},
    {Marking::spotted, kSpottedMarks, &ResolvedPalette::secondary, {}, false, Extra::none},
    {Marking::breedTuxedo, kBreedTuxedo, &ResolvedPalette::belly, {}, false, Extra::none},
    {Marking::plain, kPlainMuzzle, &ResolvedPalette::belly, 0.55, false, Extra::none},
};

constexpr Point kBlazeStart{64, 31};
constexpr Step kBlazeStripe[] = {
    quadStep({69, 58}, {68, 45}),
    lineStep({59, 58}),
    quadStep({64, 31}, {60, 45}),
};

constexpr Point kShibaMaskStart{34, 58};
constexpr Step kShibaMask[] = {
    quadStep({52, 55}, {43, 53}), quadStep({64, 50}, {58, 50}), quadStep({76, 55}, {70, 50}),
    quadStep({94, 58}, {85, 53}), lineStep({94, 78}),           lineStep({34, 78}),
};

constexpr Point kHuskyWedge[] = {{64, 46}, {58, 33}, {70, 33}};

struct SnoutRow {
  SnoutMaskStyle style;
  Marking marking;
};
constexpr SnoutRow kSnoutMarkings[] = {
    {SnoutMaskStyle::none, Marking::none},
    {SnoutMaskStyle::blaze, Marking::blaze},
    {SnoutMaskStyle::tuxedo, Marking::snoutTuxedo},
    {SnoutMaskStyle::eyePatch, Marking::eyePatch},
};

struct PatternRow {
  std::string_view pattern;
  Marking marking;
};
constexpr PatternRow kPatternMarkings[] = {
    {coat::kShibaMask, Marking::shibaMask}, {coat::kCorgiBib, Marking::corgiBib},
    {coat::kHuskyMask, Marking::huskyMask}, {coat::kSpotted, Marking::spotted},
    {coat::kTuxedo, Marking::breedTuxedo},
};

// The user's snout choice when one is made, else the breed's pattern.
Marking muzzleMarking(const BreedPreset& breed, const std::optional<CoatPatternConfig>& coat) {
  if (coat && coat->snoutMask != SnoutMaskStyle::breedDefault) {
    for (const SnoutRow& row : kSnoutMarkings) {
      if (row.style == coat->snoutMask) return row.marking;
    }
  }
  for (const PatternRow& row : kPatternMarkings) {
    if (row.pattern == breed.pattern) return row.marking;
  }
  return Marking::plain;
}

void drawMarking(Canvas& canvas, Marking marking, const ResolvedPalette& palette,
                 const std::optional<CoatPatternConfig>& coat) {
  for (const MarkingRow& row : kMarkings) {
    if (row.marking != marking) continue;
    PlatformColor color = row.accent ? accentColor(coat, palette.*row.color) : palette.*row.color;
    if (row.alpha) color.alpha = *row.alpha;
    for (const Rect& ellipse : row.ellipses) canvas.fill(Path::ellipse(ellipse), color);
    switch (row.extra) {
      case Extra::none:
        break;
      case Extra::blazeStripe:
        canvas.fill(Path::outline(kBlazeStart, kBlazeStripe), color);
        break;
      case Extra::shibaMask:
        canvas.fill(Path::outline(kShibaMaskStart, kShibaMask), color);
        break;
      case Extra::huskyWedge:
        canvas.fill(
            Path().moveTo(kHuskyWedge[0]).lineTo(kHuskyWedge[1]).lineTo(kHuskyWedge[2]).close(),
            palette.dark);
        break;
    }
  }
}

}  // namespace

void drawHead(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
              const std::optional<CoatPatternConfig>& coat) {
  const Path outline = Path::outline(head::kCrown, head::kOutline);
  {
    SavedState clipped(canvas);
    canvas.clip(outline);
    canvas.fill(Path::rect(head::kCoat), palette.primary);
    drawMarking(canvas, muzzleMarking(breed, coat), palette, coat);
    const bool pips = coat ? coat->eyebrowPips : breed.pattern == coat::kShibaMask;
    if (pips) {
      for (const Rect& pip : kEyebrowPips) canvas.fill(Path::ellipse(pip), palette.belly);
    }
    if (coat && coat->spotDensity > spots::kMinDensity) {
      const PlatformColor color = withAlpha(accentColor(coat, palette.dark), spots::kAlpha);
      const int count = markingCount(coat->spotDensity, spots::kMax);
      for (int i = 0; i < count; ++i) canvas.fill(Path::ellipse(spots::kPlaces[i]), color);
    }
    canvas.fill(Path::ellipse(head::kShine), head::kShineColor);
  }
  canvas.stroke(outline, palette.outline, head::kOutlineWidth);
}

void drawEarsAndHead(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                     const std::optional<CoatPatternConfig>& coat, double earLift) {
  if (breed.earStyle == EarStyle::floppy) {
    drawHead(canvas, breed, palette, coat);
    drawEars(canvas, breed.earStyle, palette, coat, earLift);
  } else {
    drawEars(canvas, breed.earStyle, palette, coat, earLift);
    drawHead(canvas, breed, palette, coat);
  }
}

}  // namespace tailwick::render
