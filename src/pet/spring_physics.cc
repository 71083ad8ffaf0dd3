#include "tailwick/pet/spring_physics.h"

#include <cmath>

namespace tailwick {
namespace {

constexpr double kMaxStepSeconds = 0.05;
// An axis inside both bands is at rest, so settling is reached exactly.
constexpr double kRestOffset = 0.001;
constexpr double kRestVelocity = 0.01;

void advanceAxis(double& offset, double& velocity, double stiffness, double damping, double h) {
  velocity += (-stiffness * offset - damping * velocity) * h;
  offset += velocity * h;
}

void snapAxis(double& offset, double& velocity) {
  if (std::fabs(offset) < kRestOffset && std::fabs(velocity) < kRestVelocity) {
    offset = 0;
    velocity = 0;
  }
}

}  // namespace

void SpringPhysics2D::step(double dt) {
  // Written so that NaN falls to 0 as well.
  const double h = dt > 0 ? (dt > kMaxStepSeconds ? kMaxStepSeconds : dt) : 0;
  if (h > 0) {
    advanceAxis(offsetX, velocityX, stiffness, damping, h);
    advanceAxis(offsetY, velocityY, stiffness, damping, h);
  }
  snapAxis(offsetX, velocityX);
  snapAxis(offsetY, velocityY);
}

}  // namespace tailwick
