// What the terminal shows, cell by cell, and the escape sequences that turn one picture into the
// next: only cells that changed are written, so a dog that only blinks costs a few bytes.
//
// Cells hold 24-bit colours, written as they are or as their nearest palette entries (see
// terminal_colors.h); a cell without a colour shows the terminal's own default, so the pet sits
// on whatever background the user's terminal has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cell_glyph.h"

namespace tailwick::app {

struct RGB {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const RGB&) const = default;
};

struct Cell {
  Glyph glyph;  // one column wide; a blank unless set
  std::optional<RGB> foreground;
  std::optional<RGB> background;
  bool bold = false;
  bool operator==(const Cell&) const = default;
};

// How colours are written: "38;2;R;G;B" or "38;5;N".
enum class ColorDepth { trueColor, palette256 };

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int columns, int rows);

  // Makes it `columns` x `rows` blank cells, keeping its memory for the next picture.
  void clear(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Cells outside the buffer are ignored on writing and read as blank.
  void set(int column, int row, Cell cell);
  const Cell& at(int column, int row) const;
  // All cells, row by row.
  std::span<const Cell> cells() const { return cells_; }

  // The columns [begin, end) of a row that were written since the buffer was cleared: the rest
  // of the row is blank.
  struct Written {
    int begin = 0;
    int end = 0;
  };
  Written written(int row) const;

  // Writes `text` from (column, row) on, one cell per user-perceived character, cut at the right
  // edge. Characters are assumed one column wide.
  void writeText(int column, int row, std::string_view text, std::optional<RGB> foreground,
                 std::optional<RGB> background = std::nullopt, bool bold = false);

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Cell> cells_;
  std::vector<Written> written_;  // one per row
};

// The bytes that change a terminal showing `before` into one showing `after`: cursor moves and
// colour changes only where cells differ. With a `before` of another size, everything is drawn
// after clearing the screen. Colours are written in `depth`.
std::string screenUpdate(const ScreenBuffer& before, const ScreenBuffer& after, ColorDepth depth);

// The same bytes, added to the end of `out` (whose memory then serves the next frame too).
void appendScreenUpdate(std::string& out, const ScreenBuffer& before, const ScreenBuffer& after,
                        ColorDepth depth);

}  // namespace tailwick::app
