#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tailwick/pet/pet_state_machine.h"
#include "test_spec.h"

namespace tailwick {
namespace {

using pet_test::testSpec;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void stroke(PetStateMachine& machine, const std::vector<double>& xs) {
  for (const double x : xs) machine.recordCursor(x, 0, true);
}

TEST(Petting, TwoReversalsPetOnceAndContinuedStrokesStayQuiet) {
  PetStateMachine machine(testSpec());
  stroke(machine, {0, 0.05, 0});
  EXPECT_EQ(machine.snapshot().directionReversals, 1);
  EXPECT_EQ(machine.snapshot().petRemaining, 0);

  stroke(machine, {0.05});
  InnerState s = machine.snapshot();
  EXPECT_EQ(s.petRemaining, 1.6);
  EXPECT_EQ(s.currentState, PetState::petHappy);
  EXPECT_EQ(s.directionReversals, 0);
  EXPECT_EQ(s.petMotionAccumulator, 0);
  EXPECT_EQ(s.spring.velocityY, -45);

  stroke(machine, {0, 0.05, 0, 0.05, 0, 0.05});
  EXPECT_EQ(machine.consumeSoundCues(), std::vector<SoundCue>{SoundCue::happyArf});
  EXPECT_EQ(machine.snapshot().spring.velocityY, -45);
}

TEST(Petting, StrokesAddingUpPastTheDistancePet) {
  PetStateMachine machine(testSpec());
  stroke(machine, {0, 0.2, 0.4, 0.6, 0.8});
  EXPECT_EQ(machine.snapshot().petRemaining, 0);
  EXPECT_NEAR(machine.snapshot().petMotionAccumulator, 0.8, 1e-12);
  stroke(machine, {1.0});
  EXPECT_EQ(machine.snapshot().petRemaining, 1.6);
  EXPECT_EQ(machine.consumeSoundCues(), std::vector<SoundCue>{SoundCue::happyArf});
}

TEST(Petting, JitterOfAtMostThreeHundredthsIsIgnored) {
  PetStateMachine machine(testSpec());
  stroke(machine, {0, 0.03, 0, 0.03, 0, 0.03, 0, 0.03});
  InnerState s = machine.snapshot();
  EXPECT_EQ(s.petMotionAccumulator, 0);
  EXPECT_EQ(s.lastPetDirection, 0);
  EXPECT_EQ(s.lastCursorX, 0.03);
  EXPECT_EQ(s.petRemaining, 0);

  stroke(machine, {0.0600001});
  EXPECT_GT(machine.snapshot().petMotionAccumulator, 0);
}

TEST(Petting, LeavingTheHeadOrPettingOffForgetsTheStroke) {
  PetStateMachine machine(testSpec());
  stroke(machine, {0, 0.05, 0});
  machine.recordCursor(0.05, 0, false);
  InnerState s = machine.snapshot();
  EXPECT_EQ(s.lastCursorX, std::nullopt);
  EXPECT_EQ(s.directionReversals, 0);
  EXPECT_EQ(s.petMotionAccumulator, 0);

  DogProfile profile;
  profile.enablePetting = false;
  machine.applySettings(profile);
  stroke(machine, {0, 0.5, 0, 0.5, 0});
  s = machine.snapshot();
  EXPECT_EQ(s.lastCursorX, std::nullopt);
  EXPECT_EQ(s.petRemaining, 0);
}

TEST(Cursor, EyesFollowWithinTheirRangeAndWakeTheFrameRateOnBigMoves) {
  const struct {
    double x;
    double y;
    double targetX;
    double targetY;
    double hold;
  } cases[] = {
      {2, -2, 3, -2.5, 0.5},
      {0.04, 0, 0.12, 0, 0},  // within 0.15 of the resting pupils
      {-0.5, 0.1, -1.5, 0.25, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    PetStateMachine machine(testSpec());
    machine.recordCursor(c.x, c.y, false);
    const InnerState s = machine.snapshot();
    EXPECT_EQ(s.targetPupilX, c.targetX);
    EXPECT_EQ(s.targetPupilY, c.targetY);
    EXPECT_EQ(s.activeHoldRemaining, c.hold);
  }
}

TEST(Cursor, AReportThatIsNotFiniteIsIgnored) {
  PetStateMachine machine(testSpec());
  stroke(machine, {0.1});
  const InnerState before = machine.snapshot();
  const double inf = std::numeric_limits<double>::infinity();
  machine.recordCursor(kNaN, 0, true);
  machine.recordCursor(0, inf, false);
  EXPECT_EQ(machine.snapshot(), before);
}

}  // namespace
}  // namespace tailwick
