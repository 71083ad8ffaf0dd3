#include "tailwick/render/contact_sheet.h"

#include <algorithm>

#include "canvas.h"
#include "tailwick/render/chibi_dog_renderer.h"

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
constexpr std::int64_t kMinCell = 64;
constexpr std::int64_t kMaxCell = 1024;
constexpr std::int64_t kMaxColumns = 32;
}  // namespace layout

std::int64_t rowsOf(const SheetSection& section, std::int64_t columns) {
  const auto count = static_cast<std::int64_t>(section.cells.size());
  return std::max<std::int64_t>(1, (count + columns - 1) / columns);
}

// Shortens a label with an ellipsis until it fits the cell.
std::string fitted(Canvas& canvas, std::string label, double width) {
  while (!label.empty() && canvas.textWidth(label, layout::kLabelSize) > width) {
    label.pop_back();
    while (!label.empty() && (static_cast<unsigned char>(label.back()) & 0xC0) == 0x80) {
      label.pop_back();
    }
    if (!label.empty()) label.back() = '.';
  }
  return label;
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
      canvas.drawText(section.title, {layout::kMargin, top + layout::kTitleSize + 4},
                      layout::kTitleSize, layout::kText);
      top += layout::kTitleHeight;
      for (std::size_t index = 0; index < section.cells.size(); ++index) {
        const SheetCell& entry = section.cells[index];
        const auto column = static_cast<double>(static_cast<std::int64_t>(index) % columns);
        const auto row = static_cast<double>(static_cast<std::int64_t>(index) / columns);
        const double x = layout::kMargin + column * pitch;
        const double y = top + row * rowHeight;
        canvas.fill(Path::roundedRect({x, y, cell, cell}, layout::kCellCorner), layout::kCell);
        const RenderedDog dog =
            renderer.renderRGBA(entry.breed, entry.paletteOverrides, entry.pose, cellSize);
        if (dog.image) canvas.drawImage(*dog.image, {x, y, cell, cell});
        const std::string label = fitted(canvas, entry.label, cell);
        const double labelX = x + (cell - canvas.textWidth(label, layout::kLabelSize)) / 2;
        canvas.drawText(label, {labelX, y + cell + layout::kLabelSize + 3}, layout::kLabelSize,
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
