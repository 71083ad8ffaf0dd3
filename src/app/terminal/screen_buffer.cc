/*
 * Keeps a grid of cells with, for each row, the span of columns written since the last clear, and
 * turns the difference between two grids into escape sequences. Writing a cell widens its row's
 * span; clearing at the same size and comparing two pictures then visit those spans instead of the
 * whole grid. Cells that differ pass through a writer that remembers the cursor and the last
 * style, so a run of like neighbours costs little more than its glyphs. The `before` picture must
 * match what the terminal shows, as cells equal in both are not sent.
 */
#include "screen_buffer.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "tailwick/text/unicode_text.h"
#include "terminal_colors.h"

namespace tailwick::app {
namespace {

const Cell kBlank{};

// Appends `value` in decimal, without a string of its own.
void appendNumber(std::string& out, int value) {
  // digits10 is 9 for a 32-bit int; the two extra places hold the tenth digit and a minus sign.
  char digits[std::numeric_limits<int>::digits10 + 2];
  const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, end.ptr);
}

// Tracks the terminal's current colours so runs of equal cells need no repeated sequences.
class UpdateWriter {
 public:
  UpdateWriter(std::string& out, ColorDepth depth) : out_(out), depth_(depth) {}

  void moveTo(int column, int row) {
    // put() moves column_ along with the terminal's cursor, so neighbouring cells need no move.
    // The starting -1 matches no real cell, which forces a move before the first one.
    if (row == row_ && column == column_) return;
    out_ += "\x1b[";
    appendNumber(out_, row + 1);
    out_ += ';';
    appendNumber(out_, column + 1);
    out_ += 'H';
    row_ = row;
    column_ = column;
  }

  // `cell` must stay where it is until finish().
  void put(const Cell& cell) {
    if (!styledLike_ || cell.foreground != styledLike_->foreground ||
        cell.background != styledLike_->background || cell.bold != styledLike_->bold) {
      // Starting from a reset means bold or a colour the last cell had needs no code to turn it
      // off. Bold red in 24-bit gives "ESC[0;1;38;2;255;0;0m".
      out_ += "\x1b[0";
      if (cell.bold) out_ += ";1";
      if (cell.foreground) appendColor("38", *cell.foreground);
      if (cell.background) appendColor("48", *cell.background);
      out_ += 'm';
      styledLike_ = &cell;
    }
    out_ += cell.glyph.view();
    ++column_;
  }

  void finish() {
    if (styledLike_) out_ += "\x1b[0m";
  }

 private:
  void appendColor(const char* layer, RGB color) {
    out_ += ';';
    out_ += layer;
    if (depth_ == ColorDepth::palette256) {
      out_ += ";5;";
      appendNumber(out_, nearestPaletteIndex(color));
      return;
    }
    out_ += ";2";
    for (const std::uint8_t channel : {color.r, color.g, color.b}) {
      out_ += ';';
      appendNumber(out_, channel);
    }
  }

  std::string& out_;
  ColorDepth depth_;
  int row_ = -1;
  int column_ = -1;
  // A cell written in the terminal's current colours; none before the first.
  const Cell* styledLike_ = nullptr;
};

}  // namespace

ScreenBuffer::ScreenBuffer(int columns, int rows) { clear(columns, rows); }

void ScreenBuffer::clear(int columns, int rows) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  // Relies on set() being the one way cells change, since a write that bypassed the spans would
  // survive the clear.
  if (columns == columns_ && rows == rows_) {
    // Only what was written can differ from a blank.
    for (int row = 0; row < rows_; ++row) {
      Written& written = written_[static_cast<std::size_t>(row)];
      const auto rowStart = cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_;
      std::fill(rowStart + written.begin, rowStart + written.end, kBlank);
      written = Written{};
    }
    return;
  }
  columns_ = columns;
  rows_ = rows;
  const std::size_t count = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  cells_.resize(count);
  std::fill(cells_.begin(), cells_.end(), kBlank);
  written_.assign(static_cast<std::size_t>(rows_), Written{});
}

void ScreenBuffer::set(int column, int row, Cell cell) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
  cells_[static_cast<std::size_t>(row) * columns_ + column] = std::move(cell);
  Written& written = written_[static_cast<std::size_t>(row)];
  // An empty span is replaced, not widened: its begin of 0 would otherwise pull the span to the
  // left edge. Writes at columns 3 and 10 give [3, 11), blanks between them included.
  if (written.begin == written.end) {
    written = Written{column, column + 1};
  } else {
    written.begin = std::min(written.begin, column);
    written.end = std::max(written.end, column + 1);
  }
}

ScreenBuffer::Written ScreenBuffer::written(int row) const {
  if (row < 0 || row >= rows_) return Written{};
  return written_[static_cast<std::size_t>(row)];
}

const Cell& ScreenBuffer::at(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return kBlank;
  return cells_[static_cast<std::size_t>(row) * columns_ + column];
}

void ScreenBuffer::writeText(int column, int row, std::string_view text,
                             std::optional<RGB> foreground, std::optional<RGB> background,
                             bool bold) {
  for (std::string_view character : text::characters(text)) {
    // Only the right edge ends the loop. With a negative start, set() drops the characters left of
    // the screen while `column` still advances, so the rest land in place.
    if (column >= columns_) break;
    // Control characters would move the terminal's cursor behind our back.
    const bool printable =
        static_cast<unsigned char>(character.front()) >= 0x20 && character.front() != 0x7f;
    set(column++, row,
        Cell{printable ? character : std::string_view("?"), foreground, background, bold});
  }
}

std::string screenUpdate(const ScreenBuffer& before, const ScreenBuffer& after, ColorDepth depth) {
  std::string out;
  appendScreenUpdate(out, before, after, depth);
  return out;
}

void appendScreenUpdate(std::string& out, const ScreenBuffer& before, const ScreenBuffer& after,
                        ColorDepth depth) {
  const bool redrawAll = before.columns() != after.columns() || before.rows() != after.rows();
  // Colours are reset before the erase because many terminals fill erased cells with the current
  // background.
  if (redrawAll) out += "\x1b[0m\x1b[2J";
  UpdateWriter writer(out, depth);
  const std::span<const Cell> cells = after.cells();
  const std::span<const Cell> shown = before.cells();
  for (int row = 0; row < after.rows(); ++row) {
    // Outside what either picture wrote, both are blank.
    ScreenBuffer::Written span = after.written(row);
    if (!redrawAll) {
      const ScreenBuffer::Written was = before.written(row);
      if (was.begin != was.end) {
        // The old span counts too, so that cells drawn before and now blank are overwritten: [2,
        // 5) before and [4, 9) after compare [2, 9).
        span = span.begin == span.end ? was
                                      : ScreenBuffer::Written{std::min(span.begin, was.begin),
                                                              std::max(span.end, was.end)};
      }
    }
    for (int column = span.begin; column < span.end; ++column) {
      const std::size_t index = static_cast<std::size_t>(row) * after.columns() + column;
      const Cell& cell = cells[index];
      if (!redrawAll && cell == shown[index]) continue;
      // The erase has already left these blank.
      if (redrawAll && cell == kBlank) continue;
      writer.moveTo(column, row);
      writer.put(cell);
    }
  }
  writer.finish();
}

}  // namespace tailwick::app
