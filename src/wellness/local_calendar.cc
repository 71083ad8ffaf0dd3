#include "tailwick/wellness/local_calendar.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace tailwick::calendar {
namespace {

// The broken-down local time of `moment`; nothing when it does not fit the C library's fields.
std::optional<std::tm> localFields(DateTime moment) {
  const std::int64_t seconds = moment.time_since_epoch().count();
  const auto time = static_cast<std::time_t>(seconds);
  if (static_cast<std::int64_t>(time) != seconds) return std::nullopt;
  // localtime_r need not look at TZ again once it has read it; tzset does.
  ::tzset();
  std::tm fields{};
  if (!::localtime_r(&time, &fields)) return std::nullopt;
  return fields;
}

// The moment the local fields name; the C library settles daylight saving itself.
std::optional<DateTime> fromLocalFields(std::tm fields) {
  fields.tm_isdst = -1;
  errno = 0;
  const std::time_t time = std::mktime(&fields);
  // -1 is also one second before 1970; only errno tells the two apart.
  if (time == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
  return DateTime{std::chrono::seconds{time}};
}

// The UTC fields, for a moment the local calendar cannot break down.
std::tm utcFields(DateTime moment) {
  const auto day = std::chrono::floor<std::chrono::days>(moment);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{moment - day};
  std::tm fields{};
  fields.tm_year = static_cast<int>(date.year()) - 1900;
  fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.tm_hour = static_cast<int>(time.hours().count());
  fields.tm_min = static_cast<int>(time.minutes().count());
  fields.tm_wday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
  return fields;
}

std::tm fieldsOf(DateTime moment) {
  if (auto local = localFields(moment)) return *local;
  return utcFields(moment);
}

constexpr int kSunday = 0;
constexpr int kSaturday = 6;

}  // namespace

std::string dayStamp(DateTime moment) {
  const std::tm fields = fieldsOf(moment);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                fields.tm_mday);
  return text;
}

std::string localDateTimeText(DateTime moment) {
  const std::tm fields = fieldsOf(moment);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", fields.tm_year + 1900,
                fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min);
  return text;
}

std::optional<DateTime> addingDays(DateTime moment, int days) {
  std::optional<std::tm> fields = localFields(moment);
  if (!fields) return std::nullopt;
  fields->tm_mday += days;
  return fromLocalFields(*fields);
}

bool isWeekend(DateTime moment) {
  const int weekday = fieldsOf(moment).tm_wday;
  return weekday == kSaturday || weekday == kSunday;
}

std::optional<DateTime> nextTimeOfDay(DateTime now, int hour, int minute) {
  std::optional<std::tm> fields = localFields(now);
  if (!fields) return std::nullopt;
  fields->tm_hour = hour;
  fields->tm_min = minute;
  fields->tm_sec = 0;
  const std::optional<DateTime> today = fromLocalFields(*fields);
  if (!today || *today > now) return today;
  // Tomorrow from the wanted time of day, not from now, so the clock reading is kept.
  ++fields->tm_mday;
  return fromLocalFields(*fields);
}

}  // namespace tailwick::calendar
