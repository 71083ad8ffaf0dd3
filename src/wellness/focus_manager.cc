#include "tailwick/wellness/focus_manager.h"

#include <cmath>
#include <limits>

#include "tailwick/wellness/local_calendar.h"

namespace tailwick {
namespace {

using Lock = std::lock_guard<std::mutex>;

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();

// Minutes as seconds in 64 bits; a setting too large for that is held at the largest count.
double secondsOf(std::int64_t minutes) {
  if (minutes > kMaxInt / kSecondsPerMinute) return static_cast<double>(kMaxInt);
  return static_cast<double>(minutes * kSecondsPerMinute);
}

std::int64_t atLeastOne(std::int64_t minutes) { return minutes < 1 ? 1 : minutes; }

// Whole seconds rounded up, never below 0; a time past the 64-bit range shows the largest count.
std::int64_t roundedUpSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  const double whole = std::ceil(seconds);
  // 2^63 is the first double past the range.
  if (whole >= 9223372036854775808.0) return kMaxInt;
  return static_cast<std::int64_t>(whole);
}

// Advances one wellness timer; true when this step makes its reminder due.
bool advanceWellnessTimer(bool enabled, bool& due, double& elapsed, std::int64_t intervalMinutes,
                          double dt) {
  if (!enabled || due) return false;
  elapsed += dt;
  if (elapsed < secondsOf(intervalMinutes)) return false;
  due = true;
  return true;
}

}  // namespace

FocusManager::FocusManager(const DogProfile& profile, std::optional<std::string> defaultsSuiteName)
    : suiteName_(std::move(defaultsSuiteName)), defaults_(DefaultsStore::open(suiteName_)) {
  Lock lock(mutex_);
  copySettings(profile);
}

void FocusManager::copySettings(const DogProfile& profile) {
  const DogProfile settings = profile.normalized();
  state_.focusMinutes = settings.focusMinutes;
  state_.breakMinutes = settings.breakMinutes;
  state_.stretchEnabled = settings.stretchReminderEnabled;
  state_.stretchIntervalMinutes = settings.stretchIntervalMinutes;
  state_.waterEnabled = settings.waterReminderEnabled;
  state_.waterIntervalMinutes = settings.waterIntervalMinutes;
}

void FocusManager::updateConfig(const DogProfile& profile) {
  Lock lock(mutex_);
  copySettings(profile);
}

void FocusManager::start() {
  Lock lock(mutex_);
  state_.phase = FocusPhase::focusing;
  state_.isPaused = false;
  state_.remainingSeconds = secondsOf(state_.focusMinutes);
}

void FocusManager::pause() {
  Lock lock(mutex_);
  if (state_.phase != FocusPhase::idle) state_.isPaused = true;
}

void FocusManager::resume() {
  Lock lock(mutex_);
  if (state_.phase != FocusPhase::idle) state_.isPaused = false;
}

void FocusManager::stop() {
  Lock lock(mutex_);
  state_.phase = FocusPhase::idle;
  state_.isPaused = false;
  state_.remainingSeconds = 0;
}

void FocusManager::applyPreset(std::int64_t focusMinutes, std::int64_t breakMinutes) {
  Lock lock(mutex_);
  state_.focusMinutes = atLeastOne(focusMinutes);
  state_.breakMinutes = atLeastOne(breakMinutes);
}

std::int64_t FocusManager::treatsToday(DateTime now) {
  const std::string today = calendar::dayStamp(now);
  // A store that cannot be read counts as empty; writing to it then fails and changes nothing.
  Result<Json> values = defaults_.currentValues();
  const Json stored = values.ok() ? std::move(*values) : Json::object();
  if (const std::string* date = json::stringMember(stored, treatsDateKey); date && *date == today) {
    return integerValue(stored, treatsKey).value_or(0);
  }
  [[maybe_unused]] Status reset =
      defaults_.set({{std::string(treatsDateKey), today}, {std::string(treatsKey), 0}});
  return 0;
}

std::int64_t FocusManager::awardTreatLocked(DateTime now) {
  const std::int64_t count = treatsToday(now);
  const std::int64_t awarded = count == kMaxInt ? count : count + 1;
  [[maybe_unused]] Status stored = defaults_.set({{std::string(treatsKey), awarded}});
  return awarded;
}

std::int64_t FocusManager::awardTreat(DateTime now) {
  Lock lock(mutex_);
  return awardTreatLocked(now);
}

void FocusManager::triggerStretchNow() {
  Lock lock(mutex_);
  state_.stretchDue = true;
  state_.stretchElapsedSeconds = 0;
}

void FocusManager::acknowledgeStretch() {
  Lock lock(mutex_);
  state_.stretchDue = false;
  state_.stretchElapsedSeconds = 0;
}

void FocusManager::triggerWaterNow() {
  Lock lock(mutex_);
  state_.waterDue = true;
  state_.waterElapsedSeconds = 0;
}

void FocusManager::acknowledgeWater() {
  Lock lock(mutex_);
  state_.waterDue = false;
  state_.waterElapsedSeconds = 0;
}

void FocusManager::acknowledgeWalkies() {
  Lock lock(mutex_);
  state_.stretchDue = false;
  state_.stretchElapsedSeconds = 0;
  state_.waterDue = false;
  state_.waterElapsedSeconds = 0;
}

FocusTickResult FocusManager::tick(double dt, DateTime now) {
  Lock lock(mutex_);
  // A NaN would stop every timer for good, and an infinity poison the wellness timers.
  if (!std::isfinite(dt)) dt = 0;
  FocusTickResult result;
  if (state_.phase != FocusPhase::idle && !state_.isPaused) {
    state_.remainingSeconds -= dt;
    if (state_.remainingSeconds <= 0) {
      if (state_.phase == FocusPhase::focusing) {
        awardTreatLocked(now);
        state_.phase = FocusPhase::onBreak;
        state_.remainingSeconds = secondsOf(state_.breakMinutes);
        result.focusCompleted = true;
      } else {
        state_.phase = FocusPhase::idle;
        state_.isPaused = false;
        state_.remainingSeconds = 0;
      }
    }
  }
  result.stretchTriggered =
      advanceWellnessTimer(state_.stretchEnabled, state_.stretchDue, state_.stretchElapsedSeconds,
                           state_.stretchIntervalMinutes, dt);
  result.waterTriggered =
      advanceWellnessTimer(state_.waterEnabled, state_.waterDue, state_.waterElapsedSeconds,
                           state_.waterIntervalMinutes, dt);
  return result;
}

FocusSnapshot FocusManager::snapshot(DateTime now) {
  Lock lock(mutex_);
  return FocusSnapshot{
      .phase = state_.phase,
      .isPaused = state_.isPaused,
      .remainingSeconds = roundedUpSeconds(state_.remainingSeconds),
      .treatsToday = treatsToday(now),
      .stretchDue = state_.stretchDue,
      .waterDue = state_.waterDue,
  };
}

}  // namespace tailwick
