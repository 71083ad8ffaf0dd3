#include "tailwick/wellness/reminders_store.h"

#include <algorithm>
#include <limits>

#include "reminders_file.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"
#include "tailwick/platform/set_aside.h"
#include "tailwick/text/unicode_text.h"
#include "tailwick/wellness/local_calendar.h"

namespace tailwick {
namespace {

using Lock = std::lock_guard<std::mutex>;
using reminders_file::FileIdentity;

constexpr std::string_view kFileName = "reminders.json";
constexpr std::string_view kLockFilePrefix = ".";
constexpr std::string_view kLockFileSuffix = ".lock";
// A change waits this long for another process's change to finish before giving up.
constexpr std::chrono::milliseconds kLockPatience{10'000};
// A repeating reminder far in the past moves at most this many days forward per completion.
constexpr int kMaxAdvanceSteps = 15;
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();

std::filesystem::path lockFileBeside(const std::filesystem::path& file) {
  std::filesystem::path lock = file;
  std::string name(kLockFilePrefix);
  name += file.filename().string();
  name += kLockFileSuffix;
  lock.replace_filename(name);
  return lock;
}

std::mt19937_64 seededEngine() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  return std::mt19937_64(seed);
}

// The next occurrence of a repeating reminder, one local calendar day at a time from `start`
// until it is later than `now` or the steps run out. A weekday reminder skips Saturdays and
// Sundays even past the step limit; if the calendar fails, the last acceptable day stands.
DateTime nextOccurrence(DateTime start, ReminderRepeatRule rule, DateTime now) {
  DateTime candidate = start;
  DateTime accepted = start;
  for (int steps = 1;; ++steps) {
    const std::optional<DateTime> next = calendar::addingDays(candidate, 1);
    if (!next) return accepted;
    candidate = *next;
    if (rule == ReminderRepeatRule::weekdays && calendar::isWeekend(candidate)) continue;
    accepted = candidate;
    if (candidate > now || steps >= kMaxAdvanceSteps) return accepted;
  }
}

std::int64_t plusOne(std::int64_t count) { return count == kMaxInt ? count : count + 1; }

std::int64_t snoozeSeconds(std::int64_t minutes) {
  const std::int64_t atLeastOne = std::max<std::int64_t>(minutes, 1);
  return atLeastOne > kMaxInt / kSecondsPerMinute ? kMaxInt : atLeastOne * kSecondsPerMinute;
}

}  // namespace

RemindersStore::RemindersStore(std::filesystem::path fileURL, DateTime now)
    : fileURL_(std::move(fileURL)), lockFile_(lockFileBeside(fileURL_)), engine_(seededEngine()) {
  Lock lock(mutex_);
  snapshot_.lastWellnessDate = dateStamp(now);
  // The new day shows at once, but is written only with the next change.
  reloadLocked(Reading::always, now);
}

RemindersStore::~RemindersStore() = default;

bool RemindersStore::reloadLocked(Reading reading, DateTime now) {
  Result<std::optional<FileIdentity>> identity = reminders_file::identityOf(fileURL_);
  if (!identity.ok()) {
    fileProblem_ = identity.error();
    seen_.reset();
    return false;
  }
  // A file that has gone is written again, from what the store holds, by the next change.
  if (!*identity) {
    fileProblem_.reset();
    seen_.reset();
    return false;
  }
  if (reading == Reading::whenChanged && seen_ && **identity == *seen_) return false;
  seen_ = std::make_unique<FileIdentity>(**identity);

  Result<std::optional<std::string>> bytes = platform::readWholeFile(fileURL_);
  if (!bytes.ok()) {
    fileProblem_ = bytes.error();
    return false;
  }
  if (!*bytes) {
    fileProblem_.reset();
    seen_.reset();
    return false;
  }
  Result<RemindersSnapshot> decoded = decodeRemindersSnapshot(**bytes);
  if (!decoded.ok()) {
    fileProblem_ = Error{"Cannot read " + fileURL_.string() + ": " + decoded.description()};
    return false;
  }
  snapshot_ = std::move(*decoded);
  fileProblem_.reset();
  // The file may hold an earlier day; its cups are not today's.
  return rollOverLocked(now);
}

bool RemindersStore::rollOverLocked(DateTime now) {
  std::string today = dateStamp(now);
  if (snapshot_.lastWellnessDate == today) return false;
  snapshot_.lastWellnessDate = std::move(today);
  snapshot_.dailyWaterCups = 0;
  return true;
}

// Runs `change` on the document as the file holds it now, rolled over to the day of `now`, under
// the lock file so no other store's change comes in between; writes the file when `change`
// returns true or the day rolled over.
template <typename Change>
void RemindersStore::changeLocked(DateTime now, Change change) {
  // A missing folder is created here so the lock file can be; a failure shows when writing.
  [[maybe_unused]] Status folder = platform::createDirectories(fileURL_.parent_path());
  Result<reminders_file::FileLock> fileLock =
      reminders_file::FileLock::acquire(lockFile_, kLockPatience);
  const bool rolledOver = reloadLocked(fileLock.ok() ? Reading::always : Reading::whenChanged, now);
  if (!change() && !rolledOver) return;
  // Without the lock another process's change could be overwritten: keep this one in memory.
  if (!fileLock.ok()) {
    lastSaveError_ = fileLock.error();
    return;
  }
  saveLocked();
}

void RemindersStore::saveLocked() {
  Result<std::string> bytes = encodeRemindersSnapshot(snapshot_);
  if (!bytes.ok()) {
    lastSaveError_ = Error{"Cannot write " + fileURL_.string() + ": " + bytes.description()};
    return;
  }
  // The unusable file is the user's data in some form: it is kept, never overwritten.
  if (fileProblem_) {
    Result<std::optional<std::filesystem::path>> moved = platform::setAside(fileURL_);
    if (!moved.ok()) {
      lastSaveError_ = moved.error();
      return;
    }
    if (*moved) lastSetAside_ = std::move(**moved);
    fileProblem_.reset();
  }
  if (Status written = platform::replaceFileAtomically(fileURL_, *bytes); !written.ok()) {
    lastSaveError_ = written.error();
    return;
  }
  lastSaveError_.reset();
  Result<std::optional<FileIdentity>> identity = reminders_file::identityOf(fileURL_);
  if (identity.ok() && *identity) {
    seen_ = std::make_unique<FileIdentity>(**identity);
  } else {
    seen_.reset();
  }
}

ReminderItem* RemindersStore::findLocked(const Uuid& id) {
  const auto found = std::find_if(snapshot_.reminders.begin(), snapshot_.reminders.end(),
                                  [&id](const ReminderItem& item) { return item.id == id; });
  return found == snapshot_.reminders.end() ? nullptr : &*found;
}

RemindersSnapshot RemindersStore::snapshot(DateTime now) {
  Lock lock(mutex_);
  const bool rolledOver = reloadLocked(Reading::whenChanged, now);
  if (rolledOver || snapshot_.lastWellnessDate != dateStamp(now)) {
    changeLocked(now, [&] { return rollOverLocked(now); });
  }
  return snapshot_;
}

std::optional<ReminderItem> RemindersStore::add(std::string_view title,
                                                std::optional<DateTime> dueAt,
                                                ReminderRepeatRule repeatRule, DateTime now) {
  if (text::trimmed(title).empty()) return std::nullopt;
  Lock lock(mutex_);
  std::optional<ReminderItem> added;
  changeLocked(now, [&] {
    rollOverLocked(now);
    added.emplace(Uuid::random(engine_), title, dueAt, repeatRule, false, std::nullopt, now);
    snapshot_.reminders.insert(snapshot_.reminders.begin(), *added);
    return true;
  });
  return added;
}

bool RemindersStore::toggleComplete(const Uuid& id, DateTime now) {
  Lock lock(mutex_);
  bool result = false;
  changeLocked(now, [&] {
    const bool rolledOver = rollOverLocked(now);
    ReminderItem* item = findLocked(id);
    if (!item) return rolledOver;
    notifiedIDs_.erase(id);
    item->snoozedUntil.reset();
    if (!item->isCompleted && item->repeatRule != ReminderRepeatRule::none) {
      item->dueAt = nextOccurrence(item->dueAt.value_or(now), item->repeatRule, now);
      result = true;
    } else {
      item->isCompleted = !item->isCompleted;
      result = item->isCompleted;
    }
    return true;
  });
  return result;
}

void RemindersStore::snooze(const Uuid& id, std::int64_t minutes, DateTime now) {
  Lock lock(mutex_);
  changeLocked(now, [&] {
    ReminderItem* item = findLocked(id);
    if (!item) return false;
    item->isCompleted = false;
    item->snoozedUntil = addingSeconds(now, snoozeSeconds(minutes));
    notifiedIDs_.erase(id);
    return true;
  });
}

void RemindersStore::deleteReminder(const Uuid& id, DateTime now) {
  Lock lock(mutex_);
  changeLocked(now, [&] {
    std::erase_if(snapshot_.reminders, [&id](const ReminderItem& item) { return item.id == id; });
    notifiedIDs_.erase(id);
    return true;
  });
}

std::int64_t RemindersStore::logWaterCup(DateTime now) {
  Lock lock(mutex_);
  changeLocked(now, [&] {
    rollOverLocked(now);
    snapshot_.dailyWaterCups = plusOne(snapshot_.dailyWaterCups);
    return true;
  });
  return snapshot_.dailyWaterCups;
}

std::int64_t RemindersStore::pendingCount(DateTime at) {
  Lock lock(mutex_);
  reloadLocked(Reading::whenChanged, at);
  return std::count_if(snapshot_.reminders.begin(), snapshot_.reminders.end(),
                       [](const ReminderItem& item) { return !item.isCompleted; });
}

std::vector<ReminderItem> RemindersStore::dueItems(DateTime at) {
  Lock lock(mutex_);
  reloadLocked(Reading::whenChanged, at);
  std::vector<ReminderItem> due;
  std::copy_if(snapshot_.reminders.begin(), snapshot_.reminders.end(), std::back_inserter(due),
               [at](const ReminderItem& item) { return item.isDue(at); });
  return due;
}

std::vector<ReminderItem> RemindersStore::popNewlyDueItems(DateTime at) {
  Lock lock(mutex_);
  reloadLocked(Reading::whenChanged, at);
  std::vector<ReminderItem> newlyDue;
  for (const ReminderItem& item : snapshot_.reminders) {
    if (item.isDue(at) && notifiedIDs_.insert(item.id).second) newlyDue.push_back(item);
  }
  return newlyDue;
}

std::optional<Error> RemindersStore::lastSaveError() const {
  Lock lock(mutex_);
  return lastSaveError_;
}

std::optional<Error> RemindersStore::fileProblem() const {
  Lock lock(mutex_);
  return fileProblem_;
}

std::optional<std::filesystem::path> RemindersStore::lastSetAside() const {
  Lock lock(mutex_);
  return lastSetAside_;
}

std::string RemindersStore::dateStamp(DateTime date) { return calendar::dayStamp(date); }

std::filesystem::path RemindersStore::defaultFileURL() {
  return platform::tailwickDataDirectory() / kFileName;
}

}  // namespace tailwick
