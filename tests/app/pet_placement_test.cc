#include "desktop/pet_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace tailwick::app {
namespace {

using namespace std::chrono_literals;

// A dog of 128 points on a work area of 1920 x 1040: the window's corner may go from (-48, 0)
// to (1744, 790); peeking from the bottom it goes to y = 868.
const WindowLayout kLayout = windowLayout(128, true);
const std::vector<Rect> kAreas = {{0, 0, 1920, 1040}};
const Clock::time_point kStart{std::chrono::hours(1)};
constexpr Point kBottomHome{800, 790};
constexpr Point kBottomPeek{800, 868};

Placement frameAt(PetPlacement& placement, Clock::time_point now, PeekReasons reasons = {}) {
  return placement.frame(reasons, kLayout, kAreas, now);
}

TEST(PetPlacement, WithoutPeekingTheWindowRestsAtHomeAndAsksForNothing) {
  PetPlacement placement({300, 400}, kStart);
  placement.follow(PeekMode::off, true, kLayout, kAreas, kStart);
  EXPECT_EQ(frameAt(placement, kStart), (Placement{{300, 400}, std::nullopt}));
  EXPECT_EQ(frameAt(placement, kStart + 1h), (Placement{{300, 400}, std::nullopt}));
  EXPECT_EQ(placement.nextMoveAt(kStart + 1h), std::nullopt);
  EXPECT_FALSE(placement.peeking());
}

TEST(PetPlacement, PeeksAFewSecondsAfterStartingAndSlidesBehindTheEdge) {
  PetPlacement placement(kBottomHome, kStart);
  placement.follow(PeekMode::bottom, true, kLayout, kAreas, kStart);
  EXPECT_EQ(frameAt(placement, kStart).origin, kBottomHome);
  // Out for the first seconds; the hiding is the next thing due.
  EXPECT_EQ(placement.nextMoveAt(kStart + 1s), kStart + kPeekBackAfter);
  const Clock::time_point hides = kStart + kPeekBackAfter;
  EXPECT_EQ(frameAt(placement, hides).origin, kBottomHome);
  EXPECT_TRUE(placement.peeking());
  // Eased: a quarter of the way through the time it has gone less than a quarter of the way.
  const Placement early = frameAt(placement, hides + kGlideTime / 4);
  EXPECT_GT(early.origin.y, kBottomHome.y);
  EXPECT_LT(early.origin.y - kBottomHome.y, (kBottomPeek.y - kBottomHome.y) / 4);
  EXPECT_EQ(placement.nextMoveAt(hides + kGlideTime / 4), hides + kGlideTime / 4 + kGlideStep);
  const Placement hidden = frameAt(placement, hides + kGlideTime);
  EXPECT_EQ(hidden.origin, kBottomPeek);
  // What lies beyond the work area's edge is cut off: the work area in the window's coordinates.
  EXPECT_EQ(hidden.clip, (Rect{-800, -868, 1920, 1040}));
  // At rest behind the edge nothing is due.
  EXPECT_EQ(placement.nextMoveAt(hides + kGlideTime + 1s), std::nullopt);
}

TEST(PetPlacement, ComesOutForEachReasonAndHidesAgainAfterTheLast) {
  const struct {
    const char* what;
    PeekReasons reasons;
  } cases[] = {
      {"the pointer near what shows", {Point{860, 1000}, false, false}},
      {"held", {std::nullopt, true, false}},
      {"an agent asks", {std::nullopt, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PetPlacement placement(kBottomHome, kStart);
    placement.follow(PeekMode::bottom, true, kLayout, kAreas, kStart);
    const Clock::time_point hidden = kStart + kPeekBackAfter + kGlideTime;
    frameAt(placement, kStart + kPeekBackAfter);
    ASSERT_EQ(frameAt(placement, hidden).origin, kBottomPeek);
    const Clock::time_point called = hidden + 10s;
    frameAt(placement, called, c.reasons);
    EXPECT_FALSE(placement.peeking());
    EXPECT_EQ(frameAt(placement, called + kGlideTime).origin, kBottomHome);
    // Still out just before the time runs out, sliding back once it has.
    EXPECT_EQ(frameAt(placement, called + kPeekBackAfter - 1ms).origin, kBottomHome);
    frameAt(placement, called + kPeekBackAfter);
    EXPECT_EQ(frameAt(placement, called + kPeekBackAfter + kGlideTime).origin, kBottomPeek);
  }
}

TEST(PetPlacement, APointerFarAwayLeavesThePeekingDogBehindItsEdge) {
  PetPlacement placement(kBottomHome, kStart);
  placement.follow(PeekMode::bottom, true, kLayout, kAreas, kStart);
  frameAt(placement, kStart + kPeekBackAfter);
  frameAt(placement, kStart + kPeekBackAfter + kGlideTime, {Point{100, 100}});
  EXPECT_TRUE(placement.peeking());
  // Just beyond the margin of 40 points above what shows of the dog (y from 968).
  frameAt(placement, kStart + 20s, {Point{900, 927}});
  EXPECT_TRUE(placement.peeking());
  frameAt(placement, kStart + 21s, {Point{900, 929}});
  EXPECT_FALSE(placement.peeking());
}

TEST(PetPlacement, ADropSnapsAndAFixedEdgeDrawsTheDogToIt) {
  PetPlacement placement({300, 400}, kStart);
  placement.follow(PeekMode::left, true, kLayout, kAreas, kStart);
  // A new mode takes the dog to its edge, gliding.
  EXPECT_EQ(placement.home(), (Point{-48, 400}));
  EXPECT_EQ(frameAt(placement, kStart + kGlideTime).origin, (Point{-48, 400}));

  placement.carryTo({900, 300}, kStart + 10s);
  EXPECT_EQ(frameAt(placement, kStart + 10s, {std::nullopt, true, false}).origin,
            (Point{900, 300}));
  placement.drop(kLayout, kAreas, kStart + 11s);
  EXPECT_EQ(placement.home(), (Point{-48, 300}));
  EXPECT_EQ(frameAt(placement, kStart + 11s + kGlideTime).origin, (Point{-48, 300}));

  PetPlacement free({300, 400}, kStart);
  free.follow(PeekMode::off, true, kLayout, kAreas, kStart);
  free.carryTo({1730, 780}, kStart);
  free.drop(kLayout, kAreas, kStart);
  EXPECT_EQ(free.home(), (Point{1744, 790}));
  PetPlacement unsnapped({300, 400}, kStart);
  unsnapped.follow(PeekMode::off, false, kLayout, kAreas, kStart);
  unsnapped.carryTo({1730, 780}, kStart);
  unsnapped.drop(kLayout, kAreas, kStart);
  EXPECT_EQ(unsnapped.home(), (Point{1730, 780}));
}

TEST(PetPlacement, AutomaticPeeksFromTheEdgeOfTheLastDrop) {
  PetPlacement placement({300, 400}, kStart);
  placement.follow(PeekMode::automatic, true, kLayout, kAreas, kStart);
  frameAt(placement, kStart + 10s);
  EXPECT_FALSE(placement.peeking()) << "away from every edge";
  placement.carryTo({1730, 400}, kStart + 20s);
  placement.drop(kLayout, kAreas, kStart + 20s);
  EXPECT_EQ(placement.home(), (Point{1744, 400}));
  frameAt(placement, kStart + 20s + kPeekBackAfter);
  const Placement hidden = frameAt(placement, kStart + 20s + kPeekBackAfter + kGlideTime);
  EXPECT_EQ(hidden.origin.x + kLayout.dog.x, 1920 - 51);
  EXPECT_TRUE(hidden.clip.has_value());
  // Carried away again and dropped in the middle: no more peeking.
  placement.carryTo({700, 400}, kStart + 40s);
  placement.drop(kLayout, kAreas, kStart + 40s);
  frameAt(placement, kStart + 50s);
  EXPECT_FALSE(placement.peeking());
  EXPECT_EQ(frameAt(placement, kStart + 60s).origin, (Point{700, 400}));
}

TEST(PetPlacement, TurningPeekingOffBringsTheDogOut) {
  PetPlacement placement(kBottomHome, kStart);
  placement.follow(PeekMode::bottom, true, kLayout, kAreas, kStart);
  frameAt(placement, kStart + kPeekBackAfter);
  ASSERT_EQ(frameAt(placement, kStart + 10s).origin, kBottomPeek);
  placement.follow(PeekMode::off, true, kLayout, kAreas, kStart + 20s);
  EXPECT_EQ(frameAt(placement, kStart + 20s + kGlideTime), (Placement{kBottomHome, std::nullopt}));
  EXPECT_EQ(placement.nextMoveAt(kStart + 30s), std::nullopt);
}

TEST(PetPlacement, ANewScreenPutsTheHomeBackOnItAtOnce) {
  PetPlacement placement({1700, 700}, kStart);
  placement.follow(PeekMode::off, true, kLayout, kAreas, kStart);
  const std::vector<Rect> smaller = {{0, 0, 1280, 800}};
  placement.keepOnScreen(kLayout, smaller, kStart + 1s);
  EXPECT_EQ(placement.home(), (Point{1104, 550}));
  EXPECT_EQ(placement.frame({}, kLayout, smaller, kStart + 1s).origin, (Point{1104, 550}));
  // A new size moves the home where the host says, kept on the screen.
  placement.keepOnScreen(kLayout, smaller, kStart + 2s, Point{2000, 100});
  EXPECT_EQ(placement.home(), (Point{1104, 100}));
}

}  // namespace
}  // namespace tailwick::app
