// Moments for the wellness tests, written the way a person reads them.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tailwick/wellness/date_time.h"
#include "tailwick/wellness/reminder_item.h"

namespace tailwick::testing {

// The moment of an ISO 8601 UTC text; fails the test for any other text.
inline DateTime utc(const std::string& text) {
  const std::optional<DateTime> moment = parseISO8601(text);
  EXPECT_TRUE(moment.has_value()) << text;
  return moment.value_or(DateTime{});
}

// The moment the local clock (of the current TZ) shows at that date and time.
inline DateTime local(int year, int month, int day, int hour, int minute) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_isdst = -1;
  return DateTime{std::chrono::seconds{std::mktime(&fields)}};
}

inline std::string text(DateTime moment) { return iso8601Text(moment).value_or("out of range"); }

}  // namespace tailwick::testing

namespace tailwick {
// Readable failures for reminders and times.
inline void PrintTo(const ReminderItem& item, std::ostream* out) {
  *out << "{" << item.id.text() << " \"" << item.title << "\" due "
       << (item.dueAt ? iso8601Text(*item.dueAt).value_or("?") : "none") << " "
       << rawValue(item.repeatRule) << (item.isCompleted ? " completed" : "") << " snoozed "
       << (item.snoozedUntil ? iso8601Text(*item.snoozedUntil).value_or("?") : "none")
       << " created " << iso8601Text(item.createdAt).value_or("?") << "}";
}
}  // namespace tailwick
