// One line of text laid out for a canvas, through pango and fontconfig: characters the named font
// lacks are drawn with whichever installed font has them (other scripts, emoji), never as boxes
// when such a font exists. Confined to the thread of its canvas.
#pragma once

#include <string>
#include <string_view>

#include "canvas.h"

struct _PangoLayout;

namespace tailwick::render {

class TextLine {
 public:
  // Lays out `text` (UTF-8; invalid bytes become U+FFFD, line breaks stay on the one line) in the
  // font named `fontName` at `size` user units. Font names are the card's own ("HelveticaNeue",
  // "HelveticaNeue-Bold"); each maps to a list of families fontconfig tries in order, ending with
  // the default sans-serif, which is also what an unknown name gets.
  TextLine(Canvas& canvas, std::string_view text, std::string_view fontName, double size);
  TextLine(const TextLine&) = delete;
  TextLine& operator=(const TextLine&) = delete;
  ~TextLine();

  // The width of the line's typographic bounds (its advance), in user units.
  double width() const;
  // How many characters no installed font could draw (they would show as boxes).
  int unknownGlyphs() const;
  // The family of the font that draws the first character; empty for an empty line.
  std::string firstFontFamily() const;
  // Draws the line with its baseline starting at `baselineStart`.
  void draw(Point baselineStart, const PlatformColor& color);

 private:
  Canvas& canvas_;
  _PangoLayout* layout_ = nullptr;
};

// A line made to fit a width, as `fitLine` chose it.
struct FittedLine {
  std::string text;
  double size = 0;
};

// `text` in `fontName` no wider than `maxWidth`: unchanged at `size` when it fits there, else at a
// smaller size, down to `minSize`, at which it fits (close to the largest such size), else at
// `minSize` cut after as many whole characters as fit with an ellipsis (U+2026) after them (blanks
// before the ellipsis dropped); just the ellipsis when not even one character fits.
FittedLine fitLine(Canvas& canvas, std::string_view text, std::string_view fontName, double size,
                   double minSize, double maxWidth);

}  // namespace tailwick::render
