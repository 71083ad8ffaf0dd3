// The two palettes the renderers draw with: the character palette (a colour per palette letter,
// for the pixel compositor) and the resolved palette (twelve named colours with defaults, for the
// vector renderer). Palette letters: O outline, P primary, D dark, S secondary, B belly, E eyes,
// W highlight, T tongue, C collar, G gold, X and Y effects.
#pragma once

#include <map>
#include <string>

#include "tailwick/look/color_rgba.h"

namespace tailwick {

// Palette letter (one user-perceived character) -> colour.
using CharacterPalette = std::map<std::string, ColorRGBA, std::less<>>;

// A colour as the drawing library takes it: channels as fractions 0 to 1, alpha straight.
struct PlatformColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static PlatformColor from(const ColorRGBA& color) {
    return {color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0};
  }
  bool operator==(const PlatformColor&) const = default;
};

struct ResolvedPalette {
  PlatformColor outline;      // O: outlines, closed eyes, brows, mouth, sleeping Z's
  PlatformColor primary;      // P: coat of body, head, tail and upright ears
  PlatformColor dark;         // D: floppy ears, belly shade, saddle, spots, eye patch, dirt
  PlatformColor secondary;    // S: tail tip, inner ears, spotted and tuxedo markings
  PlatformColor belly;        // B: belly patch, muzzle, eyebrow pips, bare paws
  PlatformColor eyes;         // E: eyes, pupils, nose
  PlatformColor highlight;    // W: white socks, pale iris
  PlatformColor tongue;       // T: tongue, cheeks
  PlatformColor collar;       // C: collar band, bowtie, bandana, headphones, water bowl
  PlatformColor gold;         // G: charms, bowtie knot, glasses frame, crown
  PlatformColor fxPrimary;    // X: hearts
  PlatformColor fxSecondary;  // Y: click ring, stars, question bubble

  bool operator==(const ResolvedPalette&) const = default;
};

// Each field from its letter in `palette` (the entry's own alpha kept), else its default colour.
ResolvedPalette makeResolvedPalette(const CharacterPalette& palette);

// The resolved palette of an empty character palette.
const ResolvedPalette& defaultResolvedPalette();

}  // namespace tailwick
