#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "terminal/half_blocks.h"
#include "terminal/screen_buffer.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_input.h"

namespace tailwick::app {
namespace {

TEST(TerminalInput, ReadsKeysAndMouseEventsAcrossReads) {
  TerminalInput input;
  std::vector<InputEvent> events = input.feed("q\x1b[<0;10;5");
  EXPECT_EQ(events, std::vector<InputEvent>{KeyPress{'q'}});
  events = input.feed("M\x1b[<35;11;6M\x1b[<0;11;6m\x1b[<65;1;1M\x1b[A\x03");
  const std::vector<InputEvent> expected = {
      MouseEvent{MouseEvent::Kind::press, 0, 9, 4},
      MouseEvent{MouseEvent::Kind::motion, 3, 10, 5},
      MouseEvent{MouseEvent::Kind::release, 0, 10, 5},
      MouseEvent{MouseEvent::Kind::scrollDown, 1, 0, 0},
      KeyPress{'\x03'},
  };
  EXPECT_EQ(events, expected);
}

TEST(TerminalInput, SkipsMalformedSequences) {
  TerminalInput input;
  EXPECT_EQ(input.feed("\x1b[<1;2xp"), std::vector<InputEvent>{KeyPress{'p'}});
  EXPECT_EQ(input.feed("\x1b[<1;2f"), std::vector<InputEvent>{});
  // An escape that never finishes does not swallow what follows for ever, and its bytes are never
  // taken for keys.
  EXPECT_EQ(input.feed("\x1b[<" + std::string(100, '9')), std::vector<InputEvent>{});
  EXPECT_EQ(input.feed("p"), std::vector<InputEvent>{KeyPress{'p'}});
}

TEST(ScreenUpdate, WritesOnlyTheCellsThatChanged) {
  ScreenBuffer before(4, 2), after(4, 2);
  after.set(2, 1, Cell{"x", RGB{1, 2, 3}, std::nullopt});
  EXPECT_EQ(screenUpdate(before, after, ColorDepth::trueColor),
            "\x1b[2;3H\x1b[0;38;2;1;2;3mx\x1b[0m");
  EXPECT_EQ(screenUpdate(after, after, ColorDepth::trueColor), "");
  // Neighbouring cells of one style share a cursor move and a colour change.
  ScreenBuffer text(6, 1);
  text.writeText(1, 0, "hi!", RGB{9, 9, 9});
  EXPECT_EQ(screenUpdate(ScreenBuffer(6, 1), text, ColorDepth::trueColor),
            "\x1b[1;2H\x1b[0;38;2;9;9;9mhi!\x1b[0m");
}

TEST(ScreenUpdate, RedrawsEverythingAfterAResize) {
  ScreenBuffer after(3, 1);
  after.set(0, 0, Cell{"a", std::nullopt, RGB{0, 0, 0}});
  EXPECT_EQ(screenUpdate(ScreenBuffer(5, 5), after, ColorDepth::trueColor),
            "\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;48;2;0;0;0ma\x1b[0m");
}

TEST(ScreenUpdate, WritesPaletteColoursWithoutTrueColour) {
  ScreenBuffer after(2, 1);
  after.set(0, 0, Cell{"\u2580", RGB{255, 0, 0}, RGB{128, 128, 128}});
  after.set(1, 0, Cell{"x", RGB{0, 0, 0}, std::nullopt});
  EXPECT_EQ(screenUpdate(ScreenBuffer(2, 1), after, ColorDepth::palette256),
            "\x1b[1;1H\x1b[0;38;5;196;48;5;244m\u2580\x1b[0;38;5;16mx\x1b[0m");
}

TEST(TerminalColors, TrueColourOnlyWhenCOLORTERMSaysSo) {
  const struct {
    const char* colorterm;
    ColorDepth depth;
    const char* description;
  } cases[] = {
      {"truecolor", ColorDepth::trueColor, "24-bit (COLORTERM=truecolor)"},
      {"24bit", ColorDepth::trueColor, "24-bit (COLORTERM=24bit)"},
      {nullptr, ColorDepth::palette256, "256 (set COLORTERM=truecolor for 24-bit)"},
      {"", ColorDepth::palette256, "256 (set COLORTERM=truecolor for 24-bit)"},
      {"TrueColor", ColorDepth::palette256, "256 (set COLORTERM=truecolor for 24-bit)"},
      {"truecolor ", ColorDepth::palette256, "256 (set COLORTERM=truecolor for 24-bit)"},
      {"yes", ColorDepth::palette256, "256 (set COLORTERM=truecolor for 24-bit)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colorterm ? c.colorterm : "(unset)");
    EXPECT_EQ(colorDepthFor(c.colorterm), c.depth);
    EXPECT_EQ(colorDepthDescription(c.colorterm), c.description);
  }
}

TEST(TerminalColors, TakesTheNearestEntryOfTheCubeOrTheGreys) {
  const struct {
    const char* name;
    RGB color;
    int index;
  } cases[] = {
      {"pure red", {255, 0, 0}, 196},
      {"black", {0, 0, 0}, 16},
      {"white", {255, 255, 255}, 231},
      {"a mid grey", {128, 128, 128}, 244},
      {"a grey between cube levels", {100, 100, 100}, 241},
      {"a near black", {12, 12, 12}, 232},
      {"a cube colour", {0, 95, 135}, 24},
      {"the collar red", {217, 72, 59}, 167},
      // The grey 98 is nearer than the cube's (95, 95, 95), which each channel alone would pick.
      {"a bluish grey", {90, 100, 110}, 241},
      {"a blue nearer the cube than the greys", {100, 100, 140}, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nearestPaletteIndex(c.color), c.index);
  }
}

// The palette entry `index` (16-255) as the terminal shows it.
RGB paletteEntry(int index) {
  constexpr std::uint8_t kLevels[] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return RGB{grey, grey, grey};
  }
  const int cube = index - 16;
  return RGB{kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

// The first of the nearest entries, looking at each one.
int nearestBySearch(RGB color) {
  int best = 0;
  int bestDistance = 0;
  for (int index = 16; index < 256; ++index) {
    const RGB entry = paletteEntry(index);
    const int dr = color.r - entry.r, dg = color.g - entry.g, db = color.b - entry.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (best == 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

TEST(TerminalColors, TheNearestEntryIsTheOneASearchOfThePaletteFinds) {
  // Each level and the values either side of it and of the midpoints between levels, where
  // the answer changes, and a spread of the rest.
  std::vector<int> values;
  for (int level : {0, 95, 135, 175, 215, 255, 47, 115, 155, 195, 235}) {
    for (int value = level - 1; value <= level + 1; ++value) {
      if (value >= 0 && value <= 255) values.push_back(value);
    }
  }
  for (int grey = 8; grey <= 238; grey += 10) values.push_back(grey);
  for (int value = 2; value < 256; value += 29) values.push_back(value);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<RGB> colors;
  for (int r : values) {
    for (int g : values) {
      for (int b : values) {
        colors.push_back(RGB{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(b)});
      }
    }
  }
  // Every sum of the channels, which is what picks the grey.
  for (int value = 0; value < 256; ++value) {
    const auto v = static_cast<std::uint8_t>(value);
    const auto up = static_cast<std::uint8_t>(std::min(value + 1, 255));
    colors.insert(colors.end(), {RGB{v, v, v}, RGB{v, v, up}, RGB{v, up, up}, RGB{up, v, v}});
  }
  int mismatches = 0;
  for (const RGB color : colors) {
    if (nearestPaletteIndex(color) == nearestBySearch(color)) continue;
    if (++mismatches <= 5) {
      ADD_FAILURE() << "(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b}
                    << "): " << nearestPaletteIndex(color) << " instead of "
                    << nearestBySearch(color);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ScreenBuffer, KeepsControlCharactersOffTheScreen) {
  ScreenBuffer screen(5, 1);
  screen.writeText(0, 0, "a\x1b[2Jb\u00e9toolong", std::nullopt);
  EXPECT_EQ(screen.at(0, 0).glyph, "a");
  EXPECT_EQ(screen.at(1, 0).glyph, "?");
  EXPECT_EQ(screen.at(4, 0).glyph, "J");
  screen.writeText(0, 0, "e\u0301x", std::nullopt);
  EXPECT_EQ(screen.at(0, 0).glyph, "e\u0301");
}

TEST(HalfBlocks, PutsTwoPixelsInACellAndLeavesTransparencyToTheTerminal) {
  // 2 x 2 premultiplied: opaque red over half-transparent green; transparent over opaque blue.
  SquareImage image{2,
                    {255, 0, 0, 255, 0, 0, 0, 0,  //
                     0, 128, 0, 128, 0, 0, 255, 255}};
  ScreenBuffer screen(2, 1);
  drawHalfBlocks(screen, 0, 0, image);
  EXPECT_EQ(screen.at(0, 0), (Cell{"\u2580", RGB{255, 0, 0}, RGB{0, 255, 0}}));
  EXPECT_EQ(screen.at(1, 0), (Cell{"\u2584", RGB{0, 0, 255}, std::nullopt}));
}

TEST(HalfBlocks, StraightColoursAreRoundedAsByDivision) {
  // Every visible alpha (two rows each) with every channel value across a row, each channel in
  // its own order; values above the alpha are cut at white.
  constexpr int kSide = 256;
  SquareImage image{kSide, std::vector<std::uint8_t>(kSide * kSide * 4)};
  const auto alphaOf = [](int y) { return 128 + y / 2; };
  const auto channelsOf = [](int x) { return std::array<int, 3>{x, 255 - x, x * 7 % 256}; };
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t* pixel = &image.rgba[(y * kSide + x) * 4];
      const std::array<int, 3> channels = channelsOf(x);
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(channels[c]);
      pixel[3] = static_cast<std::uint8_t>(alphaOf(y));
    }
  }
  ScreenBuffer screen(kSide, kSide / 2);
  drawHalfBlocks(screen, 0, 0, image);
  int mismatches = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int alpha = alphaOf(y);
      const std::array<int, 3> channels = channelsOf(x);
      const auto straight = [alpha](int channel) {
        return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
      };
      const RGB expected{straight(channels[0]), straight(channels[1]), straight(channels[2])};
      const Cell& cell = screen.at(x, y / 2);
      if ((y % 2 == 0 ? cell.foreground : cell.background) != expected && ++mismatches <= 5) {
        ADD_FAILURE() << "alpha " << alpha << ", x " << x;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(HalfBlocks, ScalesByAveraging) {
  SquareImage image{2,
                    {255, 255, 255, 255, 0, 0, 0, 0,  //
                     255, 255, 255, 255, 0, 0, 0, 0}};
  const SquareImage scaled = scaledTo(image, 1);
  EXPECT_EQ(scaled.rgba, (std::vector<std::uint8_t>{128, 128, 128, 128}));
  EXPECT_EQ(scaledTo(image, 2).rgba, image.rgba);
  // A picture of the wanted size handed over is kept as it is, not copied.
  const std::uint8_t* pixels = image.rgba.data();
  EXPECT_EQ(scaledTo(std::move(image), 2).rgba.data(), pixels);
}

}  // namespace
}  // namespace tailwick::app
