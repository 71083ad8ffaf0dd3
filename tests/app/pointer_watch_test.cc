#include "desktop/pointer_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tailwick::app {
namespace {

// A display server's pointer that counts how often it is asked.
struct Server {
  std::optional<Point> pointer = Point{10, 20};
  int asked = 0;

  std::function<std::optional<Point>()> ask() {
    return [this] {
      ++asked;
      return pointer;
    };
  }
};

constexpr Rect kWindow{500, 400, 224, 250};

TEST(PointerWatch, AsksBeforeEveryFrameWhenMotionIsNotReported) {
  PointerWatch watch(false);
  Server server;
  for (int frame = 0; frame < 5; ++frame)
    EXPECT_EQ(watch.position(kWindow, server.ask()), server.pointer);
  EXPECT_EQ(server.asked, 5);
}

TEST(PointerWatch, ARestingPointerIsAskedOnceAndMotionMakesItAskedAgain) {
  PointerWatch watch(true);
  Server server;
  // Each step: motion reported before the frame, where the pointer then is, and whether the frame
  // asks for it.
  const struct {
    bool motion;
    Point pointer;
    bool asks;
  } frames[] = {
      {false, {10, 20}, true},                           // nothing known yet
      {false, {10, 20}, false},                          // resting
      {false, {10, 20}, false}, {true, {30, 40}, true},  // moved
      {false, {30, 40}, true},   // once more: motion while listening again may go untold
      {false, {30, 40}, false},  // resting again
      {false, {30, 40}, false}, {true, {30, 40}, true},  // told of motion that ended where it began
      {true, {31, 40}, true},                            // still moving
      {false, {31, 40}, true},  {false, {31, 40}, false},
  };
  int step = 0;
  for (const auto& frame : frames) {
    SCOPED_TRACE("frame " + std::to_string(step++));
    if (frame.motion) watch.noteMotion();
    server.pointer = frame.pointer;
    const int before = server.asked;
    EXPECT_EQ(watch.position(kWindow, server.ask()), frame.pointer);
    EXPECT_EQ(server.asked - before, frame.asks ? 1 : 0);
  }
}

TEST(PointerWatch, APointerLastSeenOverTheWindowIsAskedEveryFrame) {
  PointerWatch watch(true);
  Server server;
  server.pointer = Point{kWindow.x, kWindow.bottom() - 1};  // the window's bottom left pixel
  for (int frame = 0; frame < 3; ++frame) watch.position(kWindow, server.ask());
  EXPECT_EQ(server.asked, 3);

  // The window moves away from the resting pointer: its place is known without asking.
  const Rect moved{kWindow.x + 1, kWindow.y, kWindow.width, kWindow.height};
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(watch.position(moved, server.ask()), server.pointer);
  }
  EXPECT_EQ(server.asked, 3);
  // And back under it.
  watch.position(kWindow, server.ask());
  EXPECT_EQ(server.asked, 4);
}

TEST(PointerWatch, NoPointerFoundIsAskedForAgain) {
  PointerWatch watch(true);
  Server server;
  server.pointer.reset();
  EXPECT_EQ(watch.position(kWindow, server.ask()), std::nullopt);
  server.pointer = Point{1, 2};
  EXPECT_EQ(watch.position(kWindow, server.ask()), (Point{1, 2}));
  EXPECT_EQ(server.asked, 2);
}

}  // namespace
}  // namespace tailwick::app
