// One reminder: a title, an optional due time, an optional daily or weekday repetition.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"
#include "tailwick/wellness/date_time.h"
#include "tailwick/wellness/uuid.h"

namespace tailwick {

enum class ReminderRepeatRule { none, daily, weekdays };

struct ReminderRepeatRuleRow {
  ReminderRepeatRule value;
  std::string_view raw;
  std::string_view displayName;
};

// Every rule in declaration order with its raw text and display name.
inline constexpr ReminderRepeatRuleRow kReminderRepeatRules[] = {
    {ReminderRepeatRule::none, "none", "Once"},
    {ReminderRepeatRule::daily, "daily", "Daily"},
    {ReminderRepeatRule::weekdays, "weekdays", "Weekdays"},
};

std::string_view rawValue(ReminderRepeatRule rule);
std::string_view displayName(ReminderRepeatRule rule);
// Exact, case-sensitive match; nothing for any other text.
std::optional<ReminderRepeatRule> reminderRepeatRuleFromRaw(std::string_view raw);

// The longest title, in user-perceived characters.
inline constexpr std::size_t kReminderTitleLimit = 80;

struct ReminderItem {
  // Keeps the title trimmed of white space and line breaks and at most its first 80 characters
  // (trimmed again at the cut, so a stored title always reads back the same).
  ReminderItem(Uuid id, std::string_view title, std::optional<DateTime> dueAt,
               ReminderRepeatRule repeatRule, bool isCompleted,
               std::optional<DateTime> snoozedUntil, DateTime createdAt);

  Uuid id;
  std::string title;
  std::optional<DateTime> dueAt;
  ReminderRepeatRule repeatRule;
  bool isCompleted;
  std::optional<DateTime> snoozedUntil;  // overrides dueAt while present
  DateTime createdAt;

  // snoozedUntil when present, else dueAt.
  std::optional<DateTime> effectiveDueDate() const;
  // Not completed, and an effective due date at or before `now`.
  bool isDue(DateTime now) const;

  bool operator==(const ReminderItem&) const = default;
};

// The title as the reminders file keeps it.
std::string normalizedReminderTitle(std::string_view title);

// The file form of one reminder. Reading fails with the reader's description for a missing key,
// a value of the wrong type, an unknown "repeatRule", an id that is not a UUID, or a date-time
// that is not exactly "yyyy-MM-ddTHH:mm:ssZ" (no fractions, UTC).
Result<ReminderItem> readReminderItem(const Json& value, const std::string& path);
// Fails only for a date-time outside the four-digit years.
Result<Json> toJson(const ReminderItem& item);

// A date-time member in the stored form, for the readers of the wellness documents.
Result<DateTime> readDateTime(const Json& value, const std::string& path);

}  // namespace tailwick
