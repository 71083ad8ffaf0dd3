// The animation document ("animations.json"): frame rates, timings, typing, physics and the
// frame list of every animation state. A plain immutable value; copies share nothing.
//
// Reading is strict: every key is required except fps.sleep (missing or null means absent),
// integer fields need exact integers, and the first violation fails the whole document with a
// text naming its key path. Keys that are not listed are ignored; `states` keeps every key as it
// stands, also ones that are no PetState raw value. Nothing is checked for meaning here: the spec
// loader does that for documents read from disk.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick {

struct FPSConfig {
  std::optional<double> sleep;   // while deeply asleep
  double idle = 0;               // when nothing moves
  double active = 0;             // carried for the host
  double drag = 0;               // whenever anything moves
  double activeHoldSeconds = 0;  // how long each input event keeps the pet active

  // `sleep` when present, else 6.
  double sleepFPS() const { return sleep.value_or(6); }

  bool operator==(const FPSConfig&) const = default;
};

struct TimersConfig {
  double blinkMinSeconds = 0;  // also the first pause after start
  double blinkMaxSeconds = 0;
  double sleepAfterIdleSeconds = 0;
  double petGestureDurationSeconds = 0;
  // Carried for the host.
  std::int64_t defaultPomodoroMinutes = 0;
  std::int64_t defaultBreakMinutes = 0;
  std::int64_t defaultWalkiesIntervalMinutes = 0;

  bool operator==(const TimersConfig&) const = default;
};

struct TypingConfig {
  double windowSeconds = 0;  // sliding window the keystroke rate is counted over
  double zoomiesKeysPerSecond = 0;
  double zoomiesCooldownSeconds = 0;

  bool operator==(const TypingConfig&) const = default;
};

struct PhysicsConfig {
  double springStiffness = 0;
  double springDamping = 0;
  // Carried for the host.
  double maxSquash = 0;
  double maxTiltDegrees = 0;

  bool operator==(const PhysicsConfig&) const = default;
};

// Eye-socket data carried for the host; nothing in the library reads it.
struct EyeTrackingConfig {
  std::vector<std::int64_t> leftEyeSocket;
  std::vector<std::int64_t> rightEyeSocket;
  std::int64_t maxPixelOffset = 0;

  bool operator==(const EyeTrackingConfig&) const = default;
};

// One frame: sprite names per layer, the head's shift and how long the frame is shown.
struct AnimationFrameSpec {
  std::string body;
  std::string head;
  std::string earPose;      // joined with the breed's ear style: "<style>_<pose>"
  std::string face;         // "normal" and "alert" take the pupil shift
  std::string tailVariant;  // joined with the tail style, except "sleep": "sleep_tail"
  std::string fx;
  // x then y in sprite pixels; missing elements count as 0, further ones are ignored.
  std::vector<std::int64_t> headOffset;
  std::int64_t durationMs = 0;

  std::int64_t headOffsetX() const { return headOffset.size() > 0 ? headOffset[0] : 0; }
  std::int64_t headOffsetY() const { return headOffset.size() > 1 ? headOffset[1] : 0; }

  bool operator==(const AnimationFrameSpec&) const = default;
};

struct StateAnimationSpec {
  bool loop = false;  // start over after the last frame; else fall back to idle
  std::vector<AnimationFrameSpec> frames;

  bool operator==(const StateAnimationSpec&) const = default;
};

struct AnimationSpec {
  std::int64_t version = 0;  // stored, never compared
  std::int64_t canvasSize = 0;
  FPSConfig fps;
  TimersConfig timers;
  TypingConfig typing;
  PhysicsConfig physics;
  EyeTrackingConfig eyeTracking;
  // Keyed by PetState raw values.
  std::map<std::string, StateAnimationSpec> states;

  bool operator==(const AnimationSpec&) const = default;
};

Result<AnimationSpec> readAnimationSpec(const Json& document);
// Every field under its own key; fps.sleep is left out when absent.
Json toJson(const AnimationSpec& spec);

// Parses and reads a whole document.
Result<AnimationSpec> decodeAnimationSpec(std::string_view bytes);

}  // namespace tailwick
