// A damped two-dimensional spring that pulls an offset back to the origin: the pet's body, kicked
// by hops and drops and stepped once per frame. A small plain value; its owner guards it.
#pragma once

namespace tailwick {

struct SpringPhysics2D {
  double stiffness = 0;  // k, per second squared
  double damping = 0;    // c, per second
  double offsetX = 0;
  double offsetY = 0;  // negative is up
  double velocityX = 0;
  double velocityY = 0;

  SpringPhysics2D() = default;
  SpringPhysics2D(double stiffness, double damping) : stiffness(stiffness), damping(damping) {}

  // One semi-implicit Euler step of at most 0.05 s (nothing for dt <= 0 or NaN; the rest of a long
  // pause is dropped), then each axis that has nearly stopped is snapped exactly to rest.
  void step(double dt);

  void applyImpulse(double vx, double vy) {
    velocityX += vx;
    velocityY += vy;
  }
  void displace(double dx, double dy) {
    offsetX += dx;
    offsetY += dy;
  }

  // All four values exactly 0.
  bool isSettled() const {
    return offsetX == 0 && offsetY == 0 && velocityX == 0 && velocityY == 0;
  }

  bool operator==(const SpringPhysics2D&) const = default;
};

}  // namespace tailwick
