#include "tailwick/look/palette.h"

#include <string_view>

namespace tailwick {
namespace {

// Which letter feeds each field of the resolved palette, and the colour used without one.
struct PaletteSlot {
  std::string_view letter;
  PlatformColor ResolvedPalette::*field;
  ColorRGBA fallback;
};

constexpr PaletteSlot kSlots[] = {
    {"O", &ResolvedPalette::outline, {43, 33, 30, 255}},
    {"P", &ResolvedPalette::primary, {232, 146, 66, 255}},
    {"D", &ResolvedPalette::dark, {184, 102, 36, 255}},
    {"S", &ResolvedPalette::secondary, {247, 215, 168, 255}},
    {"B", &ResolvedPalette::belly, {255, 245, 228, 255}},
    {"E", &ResolvedPalette::eyes, {36, 26, 24, 255}},
    {"W", &ResolvedPalette::highlight, {255, 255, 255, 255}},
    {"T", &ResolvedPalette::tongue, {244, 124, 138, 255}},
    {"C", &ResolvedPalette::collar, {217, 72, 59, 255}},
    {"G", &ResolvedPalette::gold, {247, 201, 72, 255}},
    {"X", &ResolvedPalette::fxPrimary, {255, 92, 122, 255}},
    {"Y", &ResolvedPalette::fxSecondary, {255, 224, 102, 255}},
};

}  // namespace

ResolvedPalette makeResolvedPalette(const CharacterPalette& palette) {
  ResolvedPalette resolved;
  for (const PaletteSlot& slot : kSlots) {
    const auto found = palette.find(slot.letter);
    resolved.*slot.field =
        PlatformColor::from(found != palette.end() ? found->second : slot.fallback);
  }
  return resolved;
}

const ResolvedPalette& defaultResolvedPalette() {
  static const ResolvedPalette defaults = makeResolvedPalette({});
  return defaults;
}

}  // namespace tailwick
