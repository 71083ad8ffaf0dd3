// The user's local calendar: the Gregorian calendar in the time zone of the C library, so `TZ`
// is honoured (read again on every call). Safe to call from any thread.
#pragma once

#include <optional>
#include <string>

#include "tailwick/wellness/date_time.h"

namespace tailwick::calendar {

// "yyyy-MM-dd" of the local date of `moment`, for example 2025-03-05.
std::string dayStamp(DateTime moment);

// "yyyy-MM-dd HH:mm" in local time, for people.
std::string localDateTimeText(DateTime moment);

// The same local time of day `days` calendar days later (earlier when negative), across
// daylight-saving changes; when that time does not exist on the new day the C library moves it
// past the gap. Nothing when the calendar cannot compute it (a year beyond its range).
std::optional<DateTime> addingDays(DateTime moment, int days);

// True when the local date of `moment` is a Saturday or a Sunday.
bool isWeekend(DateTime moment);

// The first moment after `now` at which the local clock shows hour:minute (today's when it is
// still to come, else tomorrow's). Nothing when the calendar cannot compute it.
std::optional<DateTime> nextTimeOfDay(DateTime now, int hour, int minute);

}  // namespace tailwick::calendar
