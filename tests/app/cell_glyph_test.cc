/*
 * Checks that a Glyph holds the exact bytes of one character, short or long, through copies, moves
 * and assignments, and that equality follows those bytes. The last test puts long glyphs into a
 * ScreenBuffer, where screenUpdate compares two buffers and returns the terminal output for the
 * cells that differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/cell_glyph.h"
#include "terminal/screen_buffer.h"

namespace tailwick::app {
namespace {

// A family emoji: one character of 25 bytes, longer than a glyph keeps inside itself.
constexpr const char* kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";

TEST(CellGlyph, KeepsTheBytesOfShortAndLongCharacters) {
  // 23 bytes in all: one letter, twelve lone lead bytes that are not valid UTF-8, and five
  // two-byte marks. The glyph must keep them without checking or repairing them.
  const std::string zalgo = "a" + std::string(12, '\xcc') + "\u0301\u0302\u0303\u0304\u0305";
  for (const std::string& bytes :
       std::vector<std::string>{" ", "", "\u2580", std::string(15, 'x'), std::string(16, 'x'),
                                std::string(kFamily), zalgo}) {
    SCOPED_TRACE(bytes);
    const Glyph glyph(bytes);
    EXPECT_EQ(glyph.view(), bytes);
    Glyph copy = glyph;
    EXPECT_EQ(copy, glyph);
    EXPECT_EQ(copy.view(), bytes);
    Glyph moved = std::move(copy);
    EXPECT_EQ(moved.view(), bytes);
    // Assigning over short and long glyphs, and a glyph to itself.
    for (const char* before : {"q", kFamily}) {
      // Starting from a short and a long glyph covers each change of length, including long over
      // short and short over long, where storage must be replaced properly.
      Glyph assigned(before);
      assigned = glyph;
      EXPECT_EQ(assigned.view(), bytes);
      // Self-assignment must keep the bytes; releasing the old storage before copying from it
      // would lose them.
      assigned = static_cast<const Glyph&>(assigned);
      EXPECT_EQ(assigned.view(), bytes);
      Glyph taken(before);
      taken = Glyph(bytes);
      EXPECT_EQ(taken.view(), bytes);
    }
  }
}

TEST(CellGlyph, GlyphsAreEqualWhenTheirBytesAre) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {" ", " ", true},
      {"a", "b", false},
      {"a", "ab", false},
      {"", " ", false},
      {kFamily, kFamily, true},
      {kFamily, "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F467", false},
      {kFamily, "x", false},
      {"xxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(Glyph(c.a) == Glyph(c.b), c.equal);
    // Both orders are compared, so a prefix such as "a" against "ab" cannot pass as equal from
    // either side. The two different families differ only in their last byte.
    EXPECT_EQ(Glyph(c.b) == Glyph(c.a), c.equal);
    EXPECT_EQ(Glyph(c.a) == c.b, c.equal);
  }
  // A default glyph is a space, which is not equal to the empty glyph.
  EXPECT_EQ(Glyph(), " ");
}

TEST(CellGlyph, LongCharactersAreWrittenWholeAndOnlyWhenChanged) {
  ScreenBuffer before(3, 1);
  before.writeText(0, 0, std::string("a") + kFamily, std::nullopt);
  ScreenBuffer after = before;
  EXPECT_EQ(screenUpdate(before, after, ColorDepth::trueColor), "");
  // Each character takes one cell here: the family goes back into column 1 unchanged and "b"
  // replaces the blank in column 2. Only that cell is sent, at terminal column 3, as terminal
  // positions count from 1.
  after.writeText(1, 0, std::string(kFamily) + "b", std::nullopt);
  EXPECT_EQ(screenUpdate(before, after, ColorDepth::trueColor), "\x1b[1;3H\x1b[0mb\x1b[0m");
  after.writeText(0, 0, "xy", std::nullopt);
  EXPECT_EQ(screenUpdate(ScreenBuffer(3, 1), after, ColorDepth::palette256),
            "\x1b[1;1H\x1b[0mxyb\x1b[0m");
  // Going back, the last cell is blank again, so a space has to be written over the "b".
  EXPECT_EQ(screenUpdate(after, before, ColorDepth::palette256),
            std::string("\x1b[1;1H\x1b[0ma") + kFamily + " \x1b[0m");
}

}  // namespace
}  // namespace tailwick::app
