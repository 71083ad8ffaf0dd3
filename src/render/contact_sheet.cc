#include "tailwick/render/contact_sheet.h"

#include <algorithm>

#include "canvas.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "text_line.h"

namespace tailwick {
namespace {

using render::Canvas;
using render::Path;

// The sheet's layout in pixels, and its colours: a warm light page, slightly darker cells so the
// dog's transparent surroundings show, dark text.
namespace layout {
constexpr double kMargin = 16;
constexpr double kGap = 10;
constexpr double kTitleHeight = 30;
constexpr double kTitleSize = 17;
constexpr double kLabelHeight = 20;
constexpr double kLabelSize = 12;
constexpr double kCellCorner = 8;
constexpr PlatformColor kPage{0.97, 0.96, 0.94, 1};
constexpr PlatformColor kCell{0.91, 0.90, 0.88, 1};
constexpr PlatformColor kText{0.17, 0.13, 0.12, 1};
constexpr std::string_view kFont = "HelveticaNeue";
constexpr std::string_view kBoldFont = "HelveticaNeue-Bold";
constexpr std::int64_t kMinCell = 64;
constexpr std::int64_t kMaxCell = 1024;
constexpr std::int64_t kMaxColumns = 32;
// A pup card cell shows the card drawn at this size.
constexpr std::int64_t kCardWidth = 512;
constexpr std::int64_t kCardHeight = 640;
}  // namespace layout

std::int64_t rowsOf(const SheetSection& section, std::int64_t columns) {
  const auto count = static_cast<std::int64_t>(section.cells.size());
  return std::max<std::int64_t>(1, (count + columns - 1) / columns);
}

// Shortens a label with an ellipsis until it fits the cell.
std::string fitted(Canvas& canvas, std::string label, double width) {
  while (!label.empty() &&
         render::TextLine(canvas, label, layout::kFont, layout::kLabelSize).width() > width) {
    label.pop_back();
    while (!label.empty() && (static_cast<unsigned char>(label.back()) & 0xC0) == 0x80) {
      label.pop_back();
    }
    if (!label.empty()) label.back() = '.';
  }
  return label;
}

// A card of the smallest size, scaled to the cell's height and centred across it.
void drawCard(Canvas& canvas, const ChibiDogRenderer& renderer, const SheetCell& entry,
              render::Rect box) {
  const std::optional<RGBAImage> card = renderer.renderPupCardRGBA(
      entry.breed, entry.paletteOverrides, entry.pose, entry.card->pupName, entry.card->treatsToday,
      entry.card->waterCups, false, layout::kCardWidth, layout::kCardHeight);
  if (!card) return;
  const double width =
      box.height * static_cast<double>(card->width) / static_cast<double>(card->height);
  canvas.drawImage(*card, {box.x + (box.width - width) / 2, box.y, width, box.height});
}

}  // namespace

Result<RGBAImage> renderContactSheet(std::span<const SheetSection> sections, std::int64_t cellSize,
                                     std::int64_t columns) {
  if (cellSize < layout::kMinCell || cellSize > layout::kMaxCell || columns < 1 ||
      columns > layout::kMaxColumns) {
    return Error{"cells must be 64 to 1024 pixels and columns 1 to 32"};
  }
  const double cell = static_cast<double>(cellSize);
  const double pitch = cell + layout::kGap;
  const double rowHeight = cell + layout::kLabelHeight + layout::kGap;
  double height = layout::kMargin;
  for (const SheetSection& section : sections) {
    height += layout::kTitleHeight + static_cast<double>(rowsOf(section, columns)) * rowHeight;
  }
  height += layout::kMargin;
  const double width = 2 * layout::kMargin + static_cast<double>(columns) * pitch - layout::kGap;
  const auto sheetWidth = static_cast<std::int64_t>(width);
  const auto sheetHeight = static_cast<std::int64_t>(height);
  if (sheetWidth > render::kMaxSurfaceSide || sheetHeight > render::kMaxSurfaceSide) {
    return Error{"the sheet would be " + std::to_string(sheetWidth) + " x " +
                 std::to_string(sheetHeight) + " pixels, more than 4096 on a side"};
  }

  RGBAImage sheet{
      sheetWidth, sheetHeight, AlphaMode::premultiplied,
      std::vector<std::uint8_t>(static_cast<std::size_t>(sheetWidth * sheetHeight * 4))};
  {
    std::optional<render::ImageSurface> surface = render::ImageSurface::overPixels(
        sheet.bytes, static_cast<int>(sheetWidth), static_cast<int>(sheetHeight));
    if (!surface) return Error{"cannot make a drawing surface for the sheet"};
    Canvas canvas(*surface);
    canvas.fill(Path::rect({0, 0, width, height}), layout::kPage);

    const ChibiDogRenderer renderer;
    double top = layout::kMargin;
    for (const SheetSection& section : sections) {
      render::TextLine(canvas, section.title, layout::kBoldFont, layout::kTitleSize)
          .draw({layout::kMargin, top + layout::kTitleSize + 4}, layout::kText);
      top += layout::kTitleHeight;
      for (std::size_t index = 0; index < section.cells.size(); ++index) {
        const SheetCell& entry = section.cells[index];
        const auto column = static_cast<double>(static_cast<std::int64_t>(index) % columns);
        const auto row = static_cast<double>(static_cast<std::int64_t>(index) / columns);
        const double x = layout::kMargin + column * pitch;
        const double y = top + row * rowHeight;
        canvas.fill(Path::roundedRect({x, y, cell, cell}, layout::kCellCorner), layout::kCell);
        if (entry.card) {
          drawCard(canvas, renderer, entry, {x, y, cell, cell});
        } else {
          const RenderedDog dog =
              renderer.renderRGBA(entry.breed, entry.paletteOverrides, entry.pose, cellSize);
          if (dog.image) canvas.drawImage(*dog.image, {x, y, cell, cell});
        }
        render::TextLine label(canvas, fitted(canvas, entry.label, cell), layout::kFont,
                               layout::kLabelSize);
        label.draw({x + (cell - label.width()) / 2, y + cell + layout::kLabelSize + 3},
                   layout::kText);
      }
      top += static_cast<double>(rowsOf(section, columns)) * rowHeight;
    }
    surface->flush();
  }
  render::nativeToRGBA(sheet.bytes);
  return sheet;
}

}  // namespace tailwick
