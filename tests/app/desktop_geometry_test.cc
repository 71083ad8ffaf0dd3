#include "desktop/desktop_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace tailwick::app {
namespace {

// A dog of 128 points: the window is 224 x 250 with the dog at (48, 100).
const WindowLayout kLayout = windowLayout(128, true);
const Rect kScreen{0, 0, 1920, 1040};  // a work area above a 40-point panel

Rect dogOnScreen(Point origin) {
  return {origin.x + kLayout.dog.x, origin.y + kLayout.dog.y, kLayout.dog.width,
          kLayout.dog.height};
}

TEST(WindowLayout, LeavesRoomAroundTheDog) {
  EXPECT_EQ(kLayout.width, 224);
  EXPECT_EQ(kLayout.height, 250);
  EXPECT_EQ(kLayout.dog, (Rect{48, 100, 128, 128}));
  EXPECT_EQ(kLayout.headTopY(), 110);
  EXPECT_EQ(kLayout.maxBubbleWidth(), 176);
  const WindowLayout nameless = windowLayout(88, false);
  EXPECT_EQ(nameless.height, 188);
  EXPECT_EQ(nameless.dog, (Rect{48, 100, 88, 88}));
}

TEST(WindowLayout, RemembersTheFeetSoANewSizeStaysPut) {
  const Point feet = feetOf({1000, 700}, kLayout);
  EXPECT_EQ(feet, (Point{1112, 928}));
  EXPECT_EQ(originForFeet(feet, kLayout), (Point{1000, 700}));
  const WindowLayout larger = windowLayout(176, true);
  EXPECT_EQ(feetOf(originForFeet(feet, larger), larger), feet);
}

TEST(KeepOnScreen, LeavesAWindowThatFits) {
  const std::vector<Rect> areas = {kScreen};
  EXPECT_EQ(keepOnScreen({400, 300}, kLayout, areas), (Point{400, 300}));
}

TEST(KeepOnScreen, LetsTheDogTouchTheSidesButKeepsBubbleAndNameOnTheScreen) {
  const std::vector<Rect> areas = {kScreen};
  // Far to the right and below: the dog ends at the right edge (its side room hangs over), the
  // name's room ends at the bottom of the work area.
  const Point corner = keepOnScreen({5000, 5000}, kLayout, areas);
  EXPECT_EQ(dogOnScreen(corner).right(), kScreen.right());
  EXPECT_EQ(corner.x + kLayout.width, kScreen.right() + 48);
  EXPECT_EQ(corner.y + kLayout.height, kScreen.bottom());
  // Far to the left and above: the dog starts at the left edge, the window's top (the bubble's
  // room) at the top.
  const Point other = keepOnScreen({-5000, -5000}, kLayout, areas);
  EXPECT_EQ(dogOnScreen(other).x, 0);
  EXPECT_EQ(other.y, 0);
}

TEST(KeepOnScreen, ChoosesTheMonitorTheDogIsMostlyOn) {
  const std::vector<Rect> areas = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  // Mostly on the right monitor and below its bottom edge (it is shorter): moved wholly onto it.
  const Point kept = keepOnScreen({1920 - 48 - 20, 900}, kLayout, areas);
  EXPECT_EQ(dogOnScreen(kept).x, 1920);
  EXPECT_EQ(kept.y + kLayout.height, 1024);
}

TEST(KeepOnScreen, BringsBackADogWhoseMonitorWentAway) {
  // The dog sat on a monitor at the right, which was unplugged.
  const std::vector<Rect> areas = {{0, 0, 1920, 1080}};
  const Point kept = keepOnScreen({2500, 600}, kLayout, areas);
  EXPECT_EQ(dogOnScreen(kept).right(), 1920);
  EXPECT_EQ(kept.y, 600);
}

TEST(KeepOnScreen, NoWorkAreaOrATinyOne) {
  EXPECT_EQ(keepOnScreen({-300, 9000}, kLayout, {}), (Point{-300, 9000}));
  const std::vector<Rect> tiny = {{100, 50, 80, 60}};
  const Point kept = keepOnScreen({900, 900}, kLayout, tiny);
  EXPECT_EQ(dogOnScreen(kept).x, 100);
  EXPECT_EQ(kept.y, 50);
}

TEST(FirstOrigin, SitsTheDogInTheBottomRightCorner) {
  const Rect area{1920, 24, 1280, 1000};
  const Point origin = firstOrigin(kLayout, area);
  EXPECT_EQ(dogOnScreen(origin).right(), area.right() - 16);
  EXPECT_EQ(origin.y + kLayout.height, area.bottom());
  const std::vector<Rect> areas = {area};
  EXPECT_EQ(keepOnScreen(origin, kLayout, areas), origin);
}

TEST(PlaceBubble, CentresOverTheDogWithTheTailOnItsHead) {
  const BubblePlacement placed = placeBubble(100, 40, 10, 16, kLayout, {500, 500}, 0, kScreen);
  EXPECT_EQ(placed.body, (Rect{62, 60, 100, 40}));
  EXPECT_EQ(placed.tailX, 112);
  EXPECT_EQ(placed.tailTipY, 110);
}

TEST(PlaceBubble, StaysOnTheScreenWhenTheDogIsAtAnEdge) {
  // The dog at the right edge: the window hangs 48 points over it.
  const std::vector<Rect> areas = {kScreen};
  const Point origin = keepOnScreen({5000, 300}, kLayout, areas);
  const BubblePlacement placed =
      placeBubble(kLayout.maxBubbleWidth(), 60, 10, 16, kLayout, origin, 0, kScreen);
  EXPECT_EQ(origin.x + placed.body.right(), kScreen.right());
  EXPECT_GE(placed.body.x, 0);
  EXPECT_GE(placed.tailX, placed.body.x + 16);
  EXPECT_LE(placed.tailX, placed.body.right() - 16);
  // At the left edge likewise.
  const Point left = keepOnScreen({-5000, 300}, kLayout, areas);
  const BubblePlacement leftPlaced =
      placeBubble(kLayout.maxBubbleWidth(), 60, 10, 16, kLayout, left, 0, kScreen);
  EXPECT_EQ(left.x + leftPlaced.body.x, kScreen.x);
}

TEST(PlaceBubble, FollowsTheBodyAndNeverLeavesTheWindow) {
  const BubblePlacement swung = placeBubble(100, 40, 10, 16, kLayout, {500, 500}, 30, kScreen);
  EXPECT_EQ(swung.body.x, 92);
  EXPECT_EQ(swung.tailX, 142);
  const BubblePlacement far = placeBubble(100, 40, 10, 16, kLayout, {500, 500}, 400, std::nullopt);
  EXPECT_EQ(far.body.right(), kLayout.width);
  // A bubble too tall for the room above starts at the window's top.
  const BubblePlacement tall = placeBubble(100, 200, 10, 16, kLayout, {500, 500}, 0, kScreen);
  EXPECT_EQ(tall.body.y, 0);
}

}  // namespace
}  // namespace tailwick::app
