#include <gtest/gtest.h>

#include "terminal/half_blocks.h"
#include "terminal/screen_buffer.h"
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
  EXPECT_EQ(screenUpdate(before, after), "\x1b[2;3H\x1b[0;38;2;1;2;3mx\x1b[0m");
  EXPECT_EQ(screenUpdate(after, after), "");
  // Neighbouring cells of one style share a cursor move and a colour change.
  ScreenBuffer text(6, 1);
  text.writeText(1, 0, "hi!", RGB{9, 9, 9});
  EXPECT_EQ(screenUpdate(ScreenBuffer(6, 1), text), "\x1b[1;2H\x1b[0;38;2;9;9;9mhi!\x1b[0m");
}

TEST(ScreenUpdate, RedrawsEverythingAfterAResize) {
  ScreenBuffer after(3, 1);
  after.set(0, 0, Cell{"a", std::nullopt, RGB{0, 0, 0}});
  EXPECT_EQ(screenUpdate(ScreenBuffer(5, 5), after),
            "\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;48;2;0;0;0ma\x1b[0m");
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

TEST(HalfBlocks, ScalesByAveraging) {
  SquareImage image{2,
                    {255, 255, 255, 255, 0, 0, 0, 0,  //
                     255, 255, 255, 255, 0, 0, 0, 0}};
  const SquareImage scaled = scaledTo(image, 1);
  EXPECT_EQ(scaled.rgba, (std::vector<std::uint8_t>{128, 128, 128, 128}));
  EXPECT_EQ(scaledTo(image, 2).rgba, image.rgba);
}

}  // namespace
}  // namespace tailwick::app
