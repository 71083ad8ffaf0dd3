// The pet's behaviour engine. The host feeds it everything that happens (keystrokes, scrolling,
// the cursor, presses and drags, clicks, focus sessions, nudges, reminders, settings and IPC
// messages), calls tick(dt) once per display frame and draws what the read-outs give.
//
// Threading: every operation, input, tick and read-out alike, runs wholly under one
// non-recursive lock around the record, so calls may come from any thread and each sees and
// leaves a consistent record. Nothing calls out while holding it. Returned values are copies.
//
// The engine never fails and reads no clock: time comes in as `dt` and `at` arguments. Bad input
// is absorbed: a time, velocity or duration that is not a finite number is ignored or counts as
// 0 (a NaN or negative tick counts as 0, a tick longer than a day as a day), durations are held
// to at most a day, and every pose field stays finite and inside its range.
//
// The animation document may be degenerate when built by hand: a state without an animation, or
// with an empty frame list, plays "idle"; with no playable "idle" either, the frame never
// advances and currentFrameSpec() is a blank frame. Document numbers are guarded once at
// construction: a timing that is not a number, or negative, counts as 0 and one above a day as a
// day; the blink range is taken between the smaller and the larger bound; spring constants that
// are not finite or are negative count as 0; a frame rate that is not a positive number falls
// back to 12 (idle), 60 (moving) or 6 (asleep).
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tailwick/ipc/ipc_message.h"
#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/inner_state.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/pet/pet_state.h"
#include "tailwick/pet/sound_cue.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick {

// The pet state that shows an agent state: thinking -> agentThinking, working -> agentWorking,
// done -> agentDone, needsInput -> agentNeedsInput, error -> agentError, idle -> idle.
PetState petState(AgentStateValue state);

struct PupilOffset {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool operator==(const PupilOffset&) const = default;
};

struct SpringOffset {
  double x = 0;
  double y = 0;
  bool operator==(const SpringOffset&) const = default;
};

// What the dog is asking the user to acknowledge: a reminder that has fallen due (while its bubble
// shows), a stretch break, a walkies nudge or a water nudge.
enum class Nudge { reminder, stretch, walkies, water };

class PetStateMachine {
 public:
  // Blink pauses come from a pseudo-random source seeded with `randomSeed`, so that runs with
  // the same seed and the same calls repeat exactly.
  static constexpr std::uint64_t kDefaultRandomSeed = 0x5EED7A11u;
  // An agent state's text is shown cut to this many characters.
  static constexpr std::size_t kAgentMessageCharacters = 48;

  explicit PetStateMachine(AnimationSpec spec, bool enableZoomies = true,
                           std::uint64_t randomSeed = kDefaultRandomSeed);
  PetStateMachine(const PetStateMachine&) = delete;
  PetStateMachine& operator=(const PetStateMachine&) = delete;

  // The document the machine runs on, after the guards above. Immutable.
  const AnimationSpec& spec() const { return spec_; }

  // --- Inputs -----------------------------------------------------------------------------------
  // A missing or non-finite `at` is the event clock's current time; handSide 0 is the left paw,
  // any other value the right one, none alternates. Nothing at all happens while keyboard
  // reaction is off.
  void recordKeystroke(std::optional<double> at = std::nullopt,
                       std::optional<std::int64_t> handSide = std::nullopt);
  // Acts only with scroll digging on and |delta| > 0.01.
  void recordScroll(double delta, std::optional<double> at = std::nullopt);
  // Cursor position relative to the pet (-1...1 is the useful range). Drives the eyes and, over
  // the head, petting by strokes. A report with a coordinate that is not finite is ignored.
  void recordCursor(double relativeX, double relativeY, bool isOverHead);
  void triggerPet();
  void beginPress();
  void promotePressToDrag();
  void beginDrag();  // same as promotePressToDrag()
  void completeClickBoop(bool isDouble);
  // A click anywhere on screen; ignored while dragging, pressing or asleep.
  void recordGlobalClick();
  // Velocities in screen points per second; a value that is not finite counts as 0, and
  // magnitudes are held to at most 100000.
  void endDrag(double dropVelocityX, double dropVelocityY);
  void setDragVelocity(double vx, double vy);
  // A fetch run of `durationSeconds`. One of 0 or less (or not a number) ends at the next tick,
  // like one that ran out.
  void triggerFetch(double durationSeconds);
  void setFocusActive(bool active);
  void celebrateFocusComplete();
  void triggerWalkiesNudge();
  void acknowledgeWalkies();  // also ends the stretch and water nudges
  void triggerStretchBreak();
  void acknowledgeStretch();
  void triggerWaterNudge();
  void acknowledgeWater();
  // Shows `text` in the bubble for a moment, as a fetch shows "Fetch!": a short reaction to
  // something the user did; or for `seconds` (when finite and above 0), for a longer sentence.
  // The next bubble shown takes its place.
  void showReaction(std::string text, std::optional<double> seconds = std::nullopt);
  // Shows "Due: <title clipped to 38 characters>", or "Reminder due!" for an empty title.
  void triggerReminderDue(std::string_view title);
  void clearReminderDue();
  void celebrateReminderComplete();
  // Trimmed and clipped to 48 characters; nothing, or nothing left, clears the pin.
  void setPinnedMessage(const std::optional<std::string>& text);
  void applyIPC(const IPCMessage& message);
  void applySettings(const DogProfile& profile);
  void setEnableZoomies(bool enabled);
  void setFacingRight(bool facingRight);
  // Synthetic typing made by tick() for `durationSeconds`, even with keyboard reaction off.
  void triggerTypingBurstDemo(double durationSeconds);
  // The queued cues, oldest first; the queue is then empty.
  std::vector<SoundCue> consumeSoundCues();

  // --- Per frame --------------------------------------------------------------------------------
  void tick(double dt);

  // --- Read-outs (they change nothing) ----------------------------------------------------------
  PetPose currentPose() const;
  // The frame to show for the pixel renderer; a blank frame when the document has none to play.
  AnimationFrameSpec currentFrameSpec() const;
  PetState currentState() const;
  std::int64_t currentFrameIndex() const;
  // Frames per second for the next ticks: the moving rate while anything moves, the sleep rate
  // once curled up asleep, else the idle rate.
  double recommendedFPS() const;
  std::optional<std::string> speechBubbleText() const;
  // The nudge or reminder on show, in the order the bubble gives them.
  std::optional<Nudge> nudgeShown() const;
  // The smoothed pupil position rounded to whole units, halves away from zero.
  PupilOffset pupilOffset() const;
  SpringOffset springOffset() const;
  // A copy of the whole record, for tests and diagnostics.
  InnerState snapshot() const;

 private:
  const StateAnimationSpec* animationFor(PetState state) const;

  const AnimationSpec spec_;
  // Per state, the animation tick plays: its own, else "idle", else none. Points into spec_.
  std::array<const StateAnimationSpec*, kPetStateCount> animations_{};

  mutable std::mutex mutex_;
  InnerState state_;              // guarded by mutex_
  std::mt19937_64 randomSource_;  // guarded by mutex_
};

}  // namespace tailwick
