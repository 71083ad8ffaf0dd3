// Construction and the input operations: keys, scrolling, the cursor, presses, drags and clicks,
// fetch and focus, the wellness nudges and reminders.
#include "tailwick/pet/pet_state_machine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "machine_steps.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

using namespace machine;

// Moves of the cursor: pupil ranges, how far a new target must be to wake the frame rate, and
// what counts as a petting stroke (two reversals, or strokes adding up past the distance).
constexpr double kPupilRangeX = 3;
constexpr double kPupilRangeY = 2.5;
constexpr double kPupilJump = 0.15;
constexpr double kPupilJumpHoldSeconds = 0.5;
constexpr double kPettingHoldSeconds = 0.8;
constexpr double kStrokeJitter = 0.03;
constexpr std::int64_t kStrokeReversals = 1;  // more than this many
constexpr double kStrokeDistance = 0.9;

constexpr double kScrollThreshold = 0.01;
constexpr double kDigSeconds = 0.55;

// Squash kicks (velocity of the squash spring) and hops of the body spring for presses, drags
// and clicks; a drop always pushes down by at least the smallest push.
constexpr double kPressSquash = -1.6;
constexpr double kDragSquash = 2.2;
constexpr double kDropSquash = -3.2;
constexpr double kDropCarryX = 0.12;
constexpr double kDropCarryY = 0.16;
constexpr double kSmallestDropPush = 35;
constexpr double kLargestDropPush = 140;
constexpr double kClickSquash = 3.6;
constexpr double kDoubleClickSquash = 4.8;
constexpr double kClickHop = -45;
constexpr double kDoubleClickHop = -75;
constexpr double kClickHappySeconds = 0.75;
constexpr double kDoubleClickHappySeconds = 1.15;
constexpr double kGlobalClickHoldSeconds = 0.8;
constexpr double kGlobalClickPulse = 0.35;
constexpr double kGlobalClickSquash = -1.3;

constexpr double kFetchBubbleSeconds = 2;
constexpr double kFocusBubbleSeconds = 3;
constexpr double kFocusTreatPetSeconds = 2.5;
constexpr double kFocusTreatBubbleSeconds = 4;
constexpr double kFocusTreatHop = -90;

constexpr double kReactionBubbleSeconds = 2.5;
constexpr double kWalkiesBubbleSeconds = 12;
constexpr double kNudgeHoldSeconds = 6;

constexpr std::size_t kReminderTitleCharacters = 38;
constexpr double kReminderBubbleSeconds = 25;
constexpr double kReminderHop = -55;
constexpr double kReminderTreatPetSeconds = 2;
constexpr double kReminderTreatBubbleSeconds = 3;
constexpr double kReminderTreatHop = -75;

constexpr double kDemoHoldExtraSeconds = 0.5;

}  // namespace

PetStateMachine::PetStateMachine(AnimationSpec spec, bool enableZoomies, std::uint64_t randomSeed)
    : spec_(guardedSpec(std::move(spec))),
      state_(initialInnerState(spec_, enableZoomies)),
      randomSource_(randomSeed) {
  // An animation with no frames is played as if the state had none: "idle" stands in.
  const auto playable = [this](PetState state) -> const StateAnimationSpec* {
    const auto found = spec_.states.find(std::string(rawValue(state)));
    if (found == spec_.states.end() || found->second.frames.empty()) return nullptr;
    return &found->second;
  };
  const StateAnimationSpec* idle = playable(PetState::idle);
  for (PetState state : kAllPetStates) {
    const StateAnimationSpec* own = playable(state);
    animations_[static_cast<std::size_t>(state)] = own ? own : idle;
  }
}

const StateAnimationSpec* PetStateMachine::animationFor(PetState state) const {
  return animations_[static_cast<std::size_t>(state)];
}

void PetStateMachine::recordKeystroke(std::optional<double> at,
                                      std::optional<std::int64_t> handSide) {
  std::lock_guard lock(mutex_);
  if (!state_.enableKeyboardReaction) return;
  const double t = eventTime(state_, at);
  registerKeystroke(state_, spec_, t, handSide);
}

void PetStateMachine::recordScroll(double delta, std::optional<double> at) {
  std::lock_guard lock(mutex_);
  if (!state_.enableScrollDig || !(std::fabs(delta) > kScrollThreshold)) return;
  eventTime(state_, at);
  activity(state_, spec_);
  state_.scrollCooldownRemaining = kDigSeconds;
  selectState(state_);
}

void PetStateMachine::recordCursor(double relativeX, double relativeY, bool isOverHead) {
  if (!std::isfinite(relativeX) || !std::isfinite(relativeY)) return;
  std::lock_guard lock(mutex_);
  InnerState& s = state_;

  if (s.enableEyeTracking) {
    s.targetPupilX = std::clamp(relativeX, -1.0, 1.0) * kPupilRangeX;
    s.targetPupilY = std::clamp(relativeY, -1.0, 1.0) * kPupilRangeY;
    if (std::fabs(s.targetPupilX - s.smoothPupilX) > kPupilJump ||
        std::fabs(s.targetPupilY - s.smoothPupilY) > kPupilJump) {
      holdAtLeast(s, kPupilJumpHoldSeconds);
    }
  } else {
    s.targetPupilX = 0;
    s.targetPupilY = 0;
  }

  if (!isOverHead || !s.enablePetting) {
    s.lastCursorX.reset();
    s.petMotionAccumulator = 0;
    s.lastPetDirection = 0;
    s.directionReversals = 0;
    return;
  }
  s.idleElapsedSeconds = 0;
  holdAtLeast(s, kPettingHoldSeconds);
  if (s.lastCursorX) {
    const double d = relativeX - *s.lastCursorX;
    if (std::fabs(d) > kStrokeJitter) {
      const std::int64_t direction = d > 0 ? 1 : -1;
      if (s.lastPetDirection != 0 && direction != s.lastPetDirection) ++s.directionReversals;
      s.lastPetDirection = direction;
      s.petMotionAccumulator += std::fabs(d);
      if (s.directionReversals > kStrokeReversals || s.petMotionAccumulator > kStrokeDistance) {
        pettingReaction(s, spec_);
        s.directionReversals = 0;
        s.petMotionAccumulator = 0;
      }
    }
  }
  s.lastCursorX = relativeX;
}

void PetStateMachine::triggerPet() {
  std::lock_guard lock(mutex_);
  pettingReaction(state_, spec_);
}

void PetStateMachine::beginPress() {
  std::lock_guard lock(mutex_);
  state_.isPressing = true;
  activity(state_, spec_);
  state_.squashVelocity += kPressSquash;
  selectState(state_);
}

void PetStateMachine::promotePressToDrag() {
  std::lock_guard lock(mutex_);
  state_.isDragging = true;
  state_.isPressing = false;
  activity(state_, spec_);
  state_.squashVelocity += kDragSquash;
  selectState(state_);
}

void PetStateMachine::beginDrag() { promotePressToDrag(); }

void PetStateMachine::completeClickBoop(bool isDouble) {
  std::lock_guard lock(mutex_);
  InnerState& s = state_;
  s.isDragging = false;
  s.isPressing = false;
  activity(s, spec_);
  s.clickPulse = 1;
  s.boopHappyRemaining = isDouble ? kDoubleClickHappySeconds : kClickHappySeconds;
  s.squashVelocity += isDouble ? kDoubleClickSquash : kClickSquash;
  hop(s, isDouble ? kDoubleClickHop : kClickHop);
  selectState(s);
}

void PetStateMachine::recordGlobalClick() {
  std::lock_guard lock(mutex_);
  InnerState& s = state_;
  if (s.isDragging || s.isPressing || s.currentState == PetState::sleep) return;
  holdAtLeast(s, kGlobalClickHoldSeconds);
  s.clickPulse = std::max(s.clickPulse, kGlobalClickPulse);
  s.squashVelocity += kGlobalClickSquash;
}

void PetStateMachine::endDrag(double dropVelocityX, double dropVelocityY) {
  const double vx = boundedVelocity(dropVelocityX);
  const double vy = boundedVelocity(dropVelocityY);
  std::lock_guard lock(mutex_);
  InnerState& s = state_;
  s.isDragging = false;
  s.isPressing = false;
  s.dragVelocityX = 0;
  s.dragVelocityY = 0;
  s.activeHoldRemaining = spec_.fps.activeHoldSeconds;
  s.squashVelocity += kDropSquash;
  s.spring.applyImpulse(vx * kDropCarryX, std::clamp(std::fabs(vy) * kDropCarryY, kSmallestDropPush,
                                                     kLargestDropPush));
  selectState(s);
}

void PetStateMachine::setDragVelocity(double vx, double vy) {
  const double x = boundedVelocity(vx);
  const double y = boundedVelocity(vy);
  std::lock_guard lock(mutex_);
  state_.dragVelocityX = x;
  state_.dragVelocityY = y;
}

void PetStateMachine::triggerFetch(double durationSeconds) {
  // A duration of 0 or less leaves fetchRemaining at 0; tick ends such a fetch at once.
  const double d = boundedDuration(durationSeconds);
  std::lock_guard lock(mutex_);
  InnerState& s = state_;
  s.isFetching = true;
  s.fetchRemaining = d;
  s.idleElapsedSeconds = 0;
  holdAtLeast(s, d);
  show(s, "Fetch!", kFetchBubbleSeconds);
  queue(s, SoundCue::happyArf);
  selectState(s);
}

void PetStateMachine::setFocusActive(bool active) {
  std::lock_guard lock(mutex_);
  state_.isFocusActive = active;
  if (active) {
    state_.idleElapsedSeconds = 0;
    show(state_, "Focus Walk", kFocusBubbleSeconds);
  }
  selectState(state_);
}

void PetStateMachine::celebrateFocusComplete() {
  std::lock_guard lock(mutex_);
  state_.petRemaining = kFocusTreatPetSeconds;
  show(state_, "+1 Treat!", kFocusTreatBubbleSeconds);
  hop(state_, kFocusTreatHop);
  queue(state_, SoundCue::focusDone);
  selectState(state_);
}

void PetStateMachine::triggerWalkiesNudge() {
  std::lock_guard lock(mutex_);
  state_.isWalkiesNudgeActive = true;
  state_.isWaterActive = true;
  state_.activeHoldRemaining = spec_.fps.activeHoldSeconds;
  show(state_, "Walkies & water?", kWalkiesBubbleSeconds);
  queue(state_, SoundCue::alertPing);
  selectState(state_);
}

void PetStateMachine::acknowledgeWalkies() {
  std::lock_guard lock(mutex_);
  endNudges(state_);
  selectState(state_);
}

void PetStateMachine::triggerStretchBreak() {
  std::lock_guard lock(mutex_);
  state_.isStretchActive = true;
  state_.idleElapsedSeconds = 0;
  holdAtLeast(state_, kNudgeHoldSeconds);
  queue(state_, SoundCue::alertPing);
  selectState(state_);
}

void PetStateMachine::acknowledgeStretch() {
  std::lock_guard lock(mutex_);
  state_.isStretchActive = false;
  selectState(state_);
}

void PetStateMachine::triggerWaterNudge() {
  std::lock_guard lock(mutex_);
  state_.isWaterActive = true;
  state_.idleElapsedSeconds = 0;
  holdAtLeast(state_, kNudgeHoldSeconds);
  queue(state_, SoundCue::alertPing);
  selectState(state_);
}

void PetStateMachine::acknowledgeWater() {
  std::lock_guard lock(mutex_);
  state_.isWaterActive = false;
  state_.isWalkiesNudgeActive = false;
  selectState(state_);
}

void PetStateMachine::showReaction(std::string text, std::optional<double> seconds) {
  const bool given = seconds && std::isfinite(*seconds) && *seconds > 0;
  std::lock_guard lock(mutex_);
  show(state_, std::move(text), given ? *seconds : kReactionBubbleSeconds);
}

void PetStateMachine::triggerReminderDue(std::string_view title) {
  const std::string clipped = text::clipped(title, kReminderTitleCharacters);
  std::string bubble = clipped.empty() ? "Reminder due!" : "Due: " + clipped;
  std::lock_guard lock(mutex_);
  InnerState& s = state_;
  s.reminderBubble = std::move(bubble);
  s.reminderBubbleTTL = kReminderBubbleSeconds;
  s.idleElapsedSeconds = 0;
  holdAtLeast(s, kNudgeHoldSeconds);
  queue(s, SoundCue::alertPing);
  hop(s, kReminderHop);
  selectState(s);
}

void PetStateMachine::clearReminderDue() {
  std::lock_guard lock(mutex_);
  state_.reminderBubble.reset();
  state_.reminderBubbleTTL = 0;
}

void PetStateMachine::celebrateReminderComplete() {
  std::lock_guard lock(mutex_);
  InnerState& s = state_;
  s.reminderBubble.reset();
  s.reminderBubbleTTL = 0;
  s.petRemaining = kReminderTreatPetSeconds;
  show(s, "+1 Treat!", kReminderTreatBubbleSeconds);
  hop(s, kReminderTreatHop);
  queue(s, SoundCue::focusDone);
  selectState(s);
}

void PetStateMachine::triggerTypingBurstDemo(double durationSeconds) {
  const double d = boundedDuration(durationSeconds);
  std::lock_guard lock(mutex_);
  state_.demoTypingRemaining = d;
  state_.demoTypingAccum = 0;
  state_.idleElapsedSeconds = 0;
  holdAtLeast(state_, d + kDemoHoldExtraSeconds);
}

std::vector<SoundCue> PetStateMachine::consumeSoundCues() {
  std::lock_guard lock(mutex_);
  return std::exchange(state_.pendingSoundCues, {});
}

InnerState PetStateMachine::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

}  // namespace tailwick
