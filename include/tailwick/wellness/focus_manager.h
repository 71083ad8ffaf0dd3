// The pet's focus timer (a work period, then a break) with two wellness timers that make stretch
// and water reminders due at fixed intervals, and the day's count of treats earned by completed
// focus periods.
//
// The treat count lives in the per-user defaults store under "tailwick.treatsToday", with the day
// it belongs to under "tailwick.treatsDate" ("yyyy-MM-dd", local calendar); on a new day it
// starts again at 0. Nothing is reported: a defaults store that cannot be read or written counts
// as empty and keeps nothing.
//
// The host passes the frame time to tick() and the current time wherever today's date matters;
// the manager never reads the clock. Every operation may be called from any thread: each holds
// the manager's one lock for its whole run, the defaults-store work included. Two managers on the
// same store each read and write it under their own lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "tailwick/profile/dog_profile.h"
#include "tailwick/wellness/date_time.h"
#include "tailwick/wellness/defaults_store.h"
#include "tailwick/wellness/focus_snapshot.h"

namespace tailwick {

class FocusManager {
 public:
  static constexpr std::string_view treatsKey = "tailwick.treatsToday";
  static constexpr std::string_view treatsDateKey = "tailwick.treatsDate";

  // Takes the six timer settings from `profile` (with the profile's range rules applied). The
  // defaults store is the named suite's, or the standard store when none is named or the name is
  // unusable.
  explicit FocusManager(const DogProfile& profile,
                        std::optional<std::string> defaultsSuiteName = std::nullopt);

  FocusManager(const FocusManager&) = delete;
  FocusManager& operator=(const FocusManager&) = delete;

  // Copies the six timer settings again; phase, timers and due flags are untouched.
  void updateConfig(const DogProfile& profile);

  // Starts (or restarts) a full focus period, unpaused.
  void start();
  // Outside idle, pauses or resumes the running period; idle, nothing happens.
  void pause();
  void resume();
  void stop();
  // New period lengths, each raised to at least 1 minute, from the next period on.
  void applyPreset(std::int64_t focusMinutes, std::int64_t breakMinutes);

  // Adds a treat to today's count and returns the new count.
  std::int64_t awardTreat(DateTime now);

  void triggerStretchNow();
  void acknowledgeStretch();
  void triggerWaterNow();
  void acknowledgeWater();
  void acknowledgeWalkies();

  // Advances the timers by `dt` seconds (a value that is not finite counts as 0). A completed
  // focus period earns a treat dated `now`.
  FocusTickResult tick(double dt, DateTime now);

  // The timers as they stand and the treat count of the day of `now`.
  FocusSnapshot snapshot(DateTime now);

  std::optional<std::string> suiteName() const { return suiteName_; }

 private:
  struct State {
    std::int64_t focusMinutes = 25;
    std::int64_t breakMinutes = 5;
    bool stretchEnabled = true;
    std::int64_t stretchIntervalMinutes = 45;
    bool waterEnabled = true;
    std::int64_t waterIntervalMinutes = 45;
    FocusPhase phase = FocusPhase::idle;
    bool isPaused = false;
    double remainingSeconds = 0;
    double stretchElapsedSeconds = 0;
    double waterElapsedSeconds = 0;
    bool stretchDue = false;
    bool waterDue = false;
  };

  // Both need the lock held.
  void copySettings(const DogProfile& profile);
  std::int64_t treatsToday(DateTime now);
  std::int64_t awardTreatLocked(DateTime now);

  std::mutex mutex_;
  State state_;
  const std::optional<std::string> suiteName_;
  DefaultsStore defaults_;
};

}  // namespace tailwick
