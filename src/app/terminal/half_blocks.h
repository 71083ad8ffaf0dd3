// Shows a picture in terminal cells: each cell holds two pixels, one above the other, drawn as
// an upper half block whose foreground is the top pixel and whose background is the bottom one.
// A pixel less than half opaque is left out, so the terminal's own background shows through.
#pragma once

#include <cstdint>
#include <vector>

#include "screen_buffer.h"

namespace tailwick::app {

// A square picture of side `size`: premultiplied RGBA, rows top to bottom.
struct SquareImage {
  int size = 0;
  std::vector<std::uint8_t> rgba;
};

// The picture scaled to `side` pixels by averaging, for terminals smaller than the renderer's
// smallest picture. A `side` of the picture's own size returns it unchanged, without a copy when
// it is handed over.
SquareImage scaledTo(SquareImage image, int side);

// Draws `image` with its top-left pixel at column `column` and pixel row `pixelRow` of the
// screen (cell row pixelRow / 2, upper or lower half by its parity): `image.size` columns wide.
void drawHalfBlocks(ScreenBuffer& screen, int column, int pixelRow, const SquareImage& image);

}  // namespace tailwick::app
