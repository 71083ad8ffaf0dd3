// The exact bytes the terminal pet writes: cursor moves, colour sequences in both depths and whole
// scenes of a moving dog, pinned so that a faster way of making them cannot change a byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/half_blocks.h"
#include "terminal/screen_buffer.h"
#include "terminal/terminal_scene.h"

namespace tailwick::app {
namespace {

// A picture with every kind of pixel the renderer makes: opaque, half-transparent edges either
// side of the visibility threshold, transparent, and colours that change a little from frame
// to frame so runs of equal cells break and join.
SquareImage syntheticDog(int side, int frame) {
  SquareImage image{side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
  std::uint32_t state = 2463534242u;
  constexpr std::uint8_t kAlphas[] = {0, 0, 64, 127, 128, 129, 200, 255, 255, 255, 255, 255};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const bool moving = (x + y + frame) % 7 == 0;
      const std::uint32_t noise =
          moving ? state + static_cast<std::uint32_t>(frame) * 40503u : state;
      const std::uint8_t alpha = kAlphas[noise % std::size(kAlphas)];
      std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      for (int channel = 0; channel < 3; ++channel) {
        // Mostly a few shared colours (long runs), sometimes any value up to the alpha.
        const std::uint32_t pick = (noise >> (8 * channel)) & 0xff;
        const int value = pick < 200 ? (pick % 4) * 60 : static_cast<int>(pick);
        // A channel brighter than its alpha (never drawn, but possible) is cut at white.
        pixel[channel] = static_cast<std::uint8_t>(pick == 254 ? 255 : value * alpha / 255);
      }
      pixel[3] = alpha;
    }
  }
  return image;
}

struct UpdateCase {
  const char* name;
  ScreenBuffer before;
  ScreenBuffer after;
};

std::vector<UpdateCase> updateCases() {
  std::vector<UpdateCase> cases;
  {
    // Far apart cells need cursor moves with numbers of one, two and three digits.
    UpdateCase c{"runs and gaps", ScreenBuffer(120, 12), ScreenBuffer(120, 12)};
    c.after.set(0, 0, Cell{"a", RGB{0, 9, 10}, std::nullopt});
    c.after.set(1, 0, Cell{"b", RGB{0, 9, 10}, std::nullopt});
    c.after.set(5, 0, Cell{"c", RGB{99, 100, 255}, std::nullopt, true});
    c.after.set(6, 0, Cell{"d", RGB{99, 100, 255}, RGB{8, 8, 8}, true});
    c.after.set(99, 9, Cell{"\u2584", std::nullopt, RGB{128, 128, 128}});
    c.after.set(119, 11, Cell{"\u2580", RGB{255, 255, 255}, RGB{1, 2, 3}});
    cases.push_back(std::move(c));
  }
  {
    // Cells that go back to blank, and a colour change inside a run.
    UpdateCase c{"cleared and recoloured", ScreenBuffer(4, 2), ScreenBuffer(4, 2)};
    c.before.set(0, 0, Cell{"x", RGB{1, 1, 1}, std::nullopt});
    c.before.set(1, 0, Cell{"y", RGB{1, 1, 1}, std::nullopt});
    c.before.set(3, 1, Cell{"z", std::nullopt, std::nullopt, true});
    c.after.set(1, 0, Cell{"y", RGB{1, 1, 2}, std::nullopt});
    c.after.set(2, 0, Cell{"y", RGB{1, 1, 2}, RGB{200, 100, 50}});
    c.after.set(3, 1, Cell{"z", std::nullopt, std::nullopt, true});
    cases.push_back(std::move(c));
  }
  {
    // Two colours of one palette entry still get a sequence each.
    UpdateCase c{"near colours", ScreenBuffer(3, 1), ScreenBuffer(3, 1)};
    c.after.set(0, 0, Cell{"\u2580", RGB{255, 0, 0}, RGB{250, 2, 0}});
    c.after.set(1, 0, Cell{"\u2580", RGB{250, 0, 0}, RGB{250, 2, 0}});
    c.after.set(2, 0, Cell{"\u2580", RGB{250, 0, 0}, RGB{250, 2, 0}});
    cases.push_back(std::move(c));
  }
  {
    // After a resize everything is drawn on a cleared screen; blank cells are skipped.
    UpdateCase c{"resized", ScreenBuffer(3, 3), ScreenBuffer(5, 2)};
    c.before.set(0, 0, Cell{"q", RGB{1, 2, 3}, std::nullopt});
    c.after.writeText(1, 0, "e\u0301h", RGB{7, 77, 177}, std::nullopt, true);
    c.after.set(4, 1, Cell{"!", std::nullopt, RGB{0, 0, 0}});
    cases.push_back(std::move(c));
  }
  return cases;
}

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Frames of a moving dog with its bubble coming and going, a resize and a pane too small, as the
// pet draws them one after the other.
std::string sceneSequenceBytes(ColorDepth depth) {
  struct Step {
    int columns, rows, shiftColumns, shiftPixelRows;
    const char* bubble;
    bool asks;
  };
  constexpr Step kSteps[] = {
      {40, 24, 0, 0, nullptr, false},
      {40, 24, 1, -2, nullptr, false},
      {40, 24, 1, -2, "Claude Code needs you", false},
      {40, 24, -1, 0, "Claude Code needs you", true},
      {40, 24, -1, -1, "Done", false},
      {40, 24, 0, 0, nullptr, false},
      {44, 24, 0, 0, "Done", false},
      {20, 10, 0, 0, nullptr, false},
  };
  ScreenBuffer shown;
  std::string bytes;
  int frame = 0;
  for (const Step& step : kSteps) {
    const SceneLayout layout =
        layoutScene(step.columns, step.rows, step.shiftColumns, step.shiftPixelRows);
    const SquareImage dog = syntheticDog(layout.dogPixels, frame);
    SceneContent content;
    content.dog = layout.fits ? &dog : nullptr;
    if (step.bubble) content.bubble = BubbleText{step.bubble, frame % 2 ? "." : ".."};
    content.bubbleAsks = step.asks;
    if (frame % 2 == 0) content.name = "Biscuit";
    content.status = "treats 3  \u00B7  water " + std::to_string(frame) + "    p pet";
    ScreenBuffer next = composeScene(layout, content);
    bytes += screenUpdate(shown, next, depth);
    shown = std::move(next);
    ++frame;
  }
  return bytes;
}

TEST(ScreenUpdate, WritesTheSameBytesInBothDepths) {
  const struct {
    const char* trueColor;
    const char* palette;
  } expected[] = {
      {"\x1b[1;1H\x1b[0;38;2;0;9;10mab\x1b[1;6H\x1b[0;1;38;2;99;100;255mc"
       "\x1b[0;1;38;2;99;100;255;48;2;8;8;8md\x1b[10;100H\x1b[0;48;2;128;128;128m\u2584"
       "\x1b[12;120H\x1b[0;38;2;255;255;255;48;2;1;2;3m\u2580\x1b[0m",
       "\x1b[1;1H\x1b[0;38;5;232mab\x1b[1;6H\x1b[0;1;38;5;63mc\x1b[0;1;38;5;63;48;5;232md"
       "\x1b[10;100H\x1b[0;48;5;244m\u2584\x1b[12;120H\x1b[0;38;5;231;48;5;16m\u2580\x1b[0m"},
      {"\x1b[1;1H\x1b[0m \x1b[0;38;2;1;1;2my\x1b[0;38;2;1;1;2;48;2;200;100;50my\x1b[0m",
       "\x1b[1;1H\x1b[0m \x1b[0;38;5;16my\x1b[0;38;5;16;48;5;167my\x1b[0m"},
      {"\x1b[1;1H\x1b[0;38;2;255;0;0;48;2;250;2;0m\u2580\x1b[0;38;2;250;0;0;48;2;250;2;0m"
       "\u2580\u2580\x1b[0m",
       "\x1b[1;1H\x1b[0;38;5;196;48;5;196m\u2580\x1b[0;38;5;196;48;5;196m\u2580\u2580\x1b[0m"},
      {"\x1b[0m\x1b[2J\x1b[1;2H\x1b[0;1;38;2;7;77;177me\u0301h\x1b[2;5H\x1b[0;48;2;0;0;0m!\x1b[0m",
       "\x1b[0m\x1b[2J\x1b[1;2H\x1b[0;1;38;5;25me\u0301h\x1b[2;5H\x1b[0;48;5;16m!\x1b[0m"},
  };
  const std::vector<UpdateCase> cases = updateCases();
  ASSERT_EQ(cases.size(), std::size(expected));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(screenUpdate(cases[i].before, cases[i].after, ColorDepth::trueColor),
              expected[i].trueColor);
    EXPECT_EQ(screenUpdate(cases[i].before, cases[i].after, ColorDepth::palette256),
              expected[i].palette);
    EXPECT_EQ(screenUpdate(cases[i].after, cases[i].after, ColorDepth::palette256), "");
  }
}

TEST(ScreenUpdate, AMovingDogsScenesKeepTheirBytes) {
  // The sizes and hashes of the bytes as the pet has always written them.
  const struct {
    ColorDepth depth;
    std::size_t size;
    std::uint64_t hash;
  } cases[] = {
      {ColorDepth::trueColor, 92516, 0xd97796149647e8adull},
      {ColorDepth::palette256, 63267, 0x20ed32db5786ab50ull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth == ColorDepth::trueColor ? "24-bit" : "256");
    const std::string bytes = sceneSequenceBytes(c.depth);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(fnv1a(bytes), c.hash);
  }
}

TEST(ScreenUpdate, AReusedBufferShowsOnlyTheNewPicture) {
  // Scenes of one size after another (where only what was written is cleared) and of another
  // size: each drawn into the same buffer must leave nothing of the one before.
  const SquareImage bigDog = syntheticDog(32, 1);
  const SquareImage smallDog = syntheticDog(24, 2);
  SceneContent big;
  big.dog = &bigDog;
  big.bubble = BubbleText{"Claude Code needs you", ""};
  big.name = "Biscuit";
  big.status = "treats 3  \u00B7  water 2    p pet  f fetch";
  SceneContent small;
  small.dog = &smallDog;
  small.status = "water 1";
  const struct {
    SceneLayout layout;
    const SceneContent* content;
  } steps[] = {
      {layoutScene(40, 24, 0, 0), &big},   {layoutScene(40, 24, 3, -4), &small},
      {layoutScene(40, 24, -3, 0), &big},  {layoutScene(40, 24, -3, 0), &small},
      {layoutScene(30, 20, 0, 0), &small}, {layoutScene(20, 10, 0, 0), &small},
      {layoutScene(30, 20, -2, -4), &big},
  };
  ScreenBuffer reused;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    composeScene(steps[i].layout, *steps[i].content, reused);
    const ScreenBuffer fresh = composeScene(steps[i].layout, *steps[i].content);
    EXPECT_EQ(reused.columns(), fresh.columns());
    EXPECT_EQ(reused.rows(), fresh.rows());
    for (int row = 0; row < fresh.rows(); ++row) {
      for (int column = 0; column < fresh.columns(); ++column) {
        ASSERT_EQ(reused.at(column, row), fresh.at(column, row)) << column << ", " << row;
      }
    }
    EXPECT_EQ(screenUpdate(ScreenBuffer(), reused, ColorDepth::trueColor),
              screenUpdate(ScreenBuffer(), fresh, ColorDepth::trueColor));
  }
}

TEST(ScreenUpdate, AddsItsBytesAfterWhatTheOutputHolds) {
  ScreenBuffer after(2, 1);
  after.set(1, 0, Cell{"x", std::nullopt, std::nullopt, true});
  std::string out = "kept";
  appendScreenUpdate(out, ScreenBuffer(2, 1), after, ColorDepth::palette256);
  EXPECT_EQ(out, "kept\x1b[1;2H\x1b[0;1mx\x1b[0m");
}

}  // namespace
}  // namespace tailwick::app
