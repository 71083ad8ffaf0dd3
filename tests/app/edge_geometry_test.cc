/*
 * Checks the arithmetic that places the pet's window at the edges of a work area. snappedToEdges
 * pulls a dropped window flush, peekEdge picks the edge to hide behind, and peekingOrigin gives
 * the window corner that leaves part of the dog showing. Sideways the dog's own sides are
 * measured, while at the top and bottom it is the window's, so a flush corner can have a negative
 * x. The functions are called with plain values and need no display.
 */
#include "desktop/edge_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace tailwick::app {
namespace {

// A dog of 128 points: the window is 224 x 250 with the dog at (48, 100); on a work area of
// 1920 x 1040 the window's corner may go from (-48, 0) to (1744, 790).
const WindowLayout kLayout = windowLayout(128, true);
// The flush corners follow from the layout: left 0 - 48 = -48, right 1920 - 48 - 128 = 1744,
// bottom 1040 - 250 = 790.
const Rect kArea{0, 0, 1920, 1040};
const std::vector<Rect> kAreas = {kArea};

// The limit is inclusive: at x = -24 the dog is 24 points from the left edge and snaps, at 25 it
// stays. Each axis is handled by itself, so a drop near a corner moves in both directions.
TEST(SnapToEdges, ADropNearAnEdgeLandsFlushAgainstIt) {
  const struct {
    const char* what;
    Point dropped;
    Point landed;
  } cases[] = {
      {"far from every edge", {800, 400}, {800, 400}},
      {"24 points from the left", {-24, 400}, {-48, 400}},
      {"25 points from the left", {-23, 400}, {-23, 400}},
      {"near the right", {1730, 400}, {1744, 400}},
      {"near the bottom", {800, 770}, {800, 790}},
      {"near the top", {800, 10}, {800, 0}},
      {"in a corner", {1725, 780}, {1744, 790}},
      {"already flush", {-48, 790}, {-48, 790}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(snappedToEdges(c.dropped, kLayout, kAreas), c.landed);
  }
}

TEST(SnapToEdges, TheDistanceGrowsWithTheDog) {
  const WindowLayout large = windowLayout(176, true);  // 33 points at this size
  // 33 of 176 is the same share as 24 of 128, three sixteenths of the dog's size.
  EXPECT_EQ(snapDistance(large), 33);
  EXPECT_EQ(snappedToEdges({-48 + 33, 300}, large, kAreas), (Point{-48, 300}));
  EXPECT_EQ(snappedToEdges({-48 + 34, 300}, large, kAreas), (Point{-48 + 34, 300}));
  // The same 33 points from the left edge are too far for a dog of 88 points.
  EXPECT_EQ(snappedToEdges({-15, 300}, windowLayout(88, true), kAreas), (Point{-15, 300}));
}

TEST(SnapToEdges, UsesTheWorkAreaTheDogIsOn) {
  // Two monitors side by side; a panel takes the right one's bottom 40 points.
  const std::vector<Rect> areas = {{0, 0, 1280, 800}, {1280, 0, 1280, 760}};
  // The dog starts at 1290, ten points into the right monitor, so it snaps to the border between
  // the two although part of the window lies on the left one.
  EXPECT_EQ(snappedToEdges({1280 - 48 + 10, 300}, kLayout, areas), (Point{1280 - 48, 300}));
  // The right monitor's bottom corner is 760 - 250 = 510, ten points away; the left one's would be
  // 550, out of reach.
  EXPECT_EQ(snappedToEdges({1600, 500}, kLayout, areas), (Point{1600, 510}));
  EXPECT_EQ(snappedToEdges({5, 5}, kLayout, {}), (Point{5, 5}));
}

TEST(PeekEdge, FollowsTheModeOrTheEdgeTheDogLiesAgainst) {
  const struct {
    const char* what;
    PeekMode mode;
    Point origin;
    std::optional<ScreenEdge> edge;
  } cases[] = {
      {"off", PeekMode::off, {-48, 790}, std::nullopt},
      {"left, anywhere", PeekMode::left, {800, 400}, ScreenEdge::left},
      {"right", PeekMode::right, {800, 400}, ScreenEdge::right},
      {"bottom", PeekMode::bottom, {800, 400}, ScreenEdge::bottom},
      {"auto, away from every edge", PeekMode::automatic, {800, 400}, std::nullopt},
      {"auto, at the left", PeekMode::automatic, {-48, 400}, ScreenEdge::left},
      {"auto, at the right", PeekMode::automatic, {1744, 400}, ScreenEdge::right},
      {"auto, at the bottom", PeekMode::automatic, {800, 790}, ScreenEdge::bottom},
      {"auto, in a corner: sideways", PeekMode::automatic, {1744, 790}, ScreenEdge::right},
      {"auto, at the top: never", PeekMode::automatic, {800, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fixed mode gives its edge wherever the window is, while automatic needs the dog to lie
    // flush already and prefers a side over the bottom.
    EXPECT_EQ(peekEdge(c.mode, c.origin, kLayout, kArea), c.edge);
  }
}

TEST(PeekingOrigin, LeavesOnlyTheShownShareOfTheDogInside) {
  // Left: 40 % of the 128-point dog (51 points) inside the area, the rest beyond its left edge.
  const Point left = peekingOrigin({-48, 400}, kLayout, kArea, ScreenEdge::left);
  EXPECT_EQ(left, (Point{51 - 176, 400}));
  EXPECT_EQ(left.x + kLayout.dog.right(), kArea.x + 51);
  // Mirrored: the corner is 1920 - 51 - 48 = 1821, so the dog's left 51 points stay inside.
  const Point right = peekingOrigin({1744, 400}, kLayout, kArea, ScreenEdge::right);
  EXPECT_EQ(right.x + kLayout.dog.x, kArea.right() - 51);
  // Bottom: the head, ears to chin (72 points), above the edge; the name plate below it.
  const Point bottom = peekingOrigin({800, 790}, kLayout, kArea, ScreenEdge::bottom);
  EXPECT_EQ(bottom, (Point{800, 1040 - 72 - 100}));
  // A work area 40 points shorter lifts the result by as much, from 868 to 828.
  const Rect panelled{0, 0, 1920, 1000};
  EXPECT_EQ(peekingOrigin({800, 750}, kLayout, panelled, ScreenEdge::bottom).y + 100 + 72, 1000);
}

TEST(FlushedAgainst, KeepsTheOtherCoordinate) {
  // There is no distance limit here, unlike with snappedToEdges: the window is moved to the named
  // edge from anywhere.
  EXPECT_EQ(flushedAgainst({800, 400}, kLayout, kArea, ScreenEdge::left), (Point{-48, 400}));
  EXPECT_EQ(flushedAgainst({800, 400}, kLayout, kArea, ScreenEdge::right), (Point{1744, 400}));
  EXPECT_EQ(flushedAgainst({800, 400}, kLayout, kArea, ScreenEdge::bottom), (Point{800, 790}));
  EXPECT_TRUE(flushAgainst({800, 790}, kLayout, kArea, ScreenEdge::bottom));
  // Being flush is exact; one point off does not count.
  EXPECT_FALSE(flushAgainst({800, 789}, kLayout, kArea, ScreenEdge::bottom));
}

}  // namespace
}  // namespace tailwick::app
