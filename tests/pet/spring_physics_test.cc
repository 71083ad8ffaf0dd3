#include "tailwick/pet/spring_physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tailwick {
namespace {

TEST(SpringPhysics2D, SettlesExactlyAfterAHop) {
  SpringPhysics2D spring(170, 14);
  EXPECT_TRUE(spring.isSettled());
  spring.applyImpulse(0, -18);
  EXPECT_FALSE(spring.isSettled());
  int steps = 0;
  while (!spring.isSettled() && steps < 10000) {
    spring.step(1.0 / 60);
    ++steps;
  }
  EXPECT_TRUE(spring.isSettled());
  EXPECT_LT(steps, 10000);
  EXPECT_EQ(spring.offsetY, 0.0);
  EXPECT_EQ(spring.velocityY, 0.0);
}

TEST(SpringPhysics2D, StepsOneSemiImplicitEulerStep) {
  SpringPhysics2D spring(100, 10);
  spring.offsetX = 2;
  spring.velocityX = 1;
  spring.step(0.01);
  // v = 1 + (-100*2 - 10*1) * 0.01 = -1.1; x = 2 + (-1.1) * 0.01 = 1.989
  EXPECT_DOUBLE_EQ(spring.velocityX, -1.1);
  EXPECT_DOUBLE_EQ(spring.offsetX, 1.989);
}

TEST(SpringPhysics2D, ClampsTheTimeStep) {
  SpringPhysics2D longStep(170, 14), clampedStep(170, 14);
  longStep.applyImpulse(4, -30);
  clampedStep.applyImpulse(4, -30);
  longStep.step(0.5);
  clampedStep.step(0.05);
  EXPECT_EQ(longStep, clampedStep);

  for (double dt : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SpringPhysics2D spring(170, 14);
    spring.offsetY = 3;
    spring.velocityY = 2;
    spring.step(dt);
    EXPECT_EQ(spring.offsetY, 3.0) << dt;
    EXPECT_EQ(spring.velocityY, 2.0) << dt;
  }
}

TEST(SpringPhysics2D, SnapsEachAxisOnItsOwn) {
  SpringPhysics2D spring(170, 14);
  spring.offsetX = 0.0005;
  spring.velocityX = 0.005;
  spring.offsetY = 0.5;
  spring.step(0);
  EXPECT_EQ(spring.offsetX, 0.0);
  EXPECT_EQ(spring.velocityX, 0.0);
  EXPECT_EQ(spring.offsetY, 0.5);
}

TEST(SpringPhysics2D, ImpulsesAndDisplacementsAdd) {
  SpringPhysics2D spring(170, 14);
  spring.applyImpulse(1, -18);
  spring.applyImpulse(2, -45);
  spring.displace(0.5, 1);
  spring.displace(0.5, 1);
  EXPECT_EQ(spring.velocityX, 3.0);
  EXPECT_EQ(spring.velocityY, -63.0);
  EXPECT_EQ(spring.offsetX, 1.0);
  EXPECT_EQ(spring.offsetY, 2.0);
}

}  // namespace
}  // namespace tailwick
