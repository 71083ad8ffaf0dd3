// The reminders document: the reminders (newest first) and the day's count of water cups.
//
// File form: one JSON object with the keys "version", "dailyWaterCups", "lastWellnessDate" and
// "reminders", all required; each reminder as ReminderItem's form. Written indented with sorted
// keys and a closing line feed; layout carries no meaning when reading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tailwick/platform/result.h"
#include "tailwick/wellness/reminder_item.h"

namespace tailwick {

struct RemindersSnapshot {
  std::int64_t version = 1;
  std::int64_t dailyWaterCups = 0;  // cups logged on the day named by lastWellnessDate
  std::string lastWellnessDate;     // "yyyy-MM-dd", the last day the store saw
  std::vector<ReminderItem> reminders;

  bool operator==(const RemindersSnapshot&) const = default;
};

// Fails with the parser's description, or the reader's for the first member that is missing, of
// the wrong type or not in the stored form; the whole document is then unreadable.
Result<RemindersSnapshot> decodeRemindersSnapshot(std::string_view bytes);

// The file's bytes. Fails only for a date-time outside the four-digit years.
Result<std::string> encodeRemindersSnapshot(const RemindersSnapshot& snapshot);

}  // namespace tailwick
