#include "tailwick/wellness/local_calendar.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "wellness_test_support.h"

namespace tailwick::calendar {
namespace {

using tailwick::testing::ScopedEnvironment;
using tailwick::testing::text;
using tailwick::testing::utc;

// POSIX zone rules, so the tests need no time-zone database: New York, Berlin and Tokyo.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kTokyo = "JST-9";

TEST(DayStamp, IsTheLocalDate) {
  const DateTime lateEvening = utc("2025-03-05T02:30:00Z");
  const struct {
    const char* zone;
    const char* stamp;
    const char* clock;
  } cases[] = {
      {"UTC0", "2025-03-05", "2025-03-05 02:30"},
      {kNewYork, "2025-03-04", "2025-03-04 21:30"},
      {kBerlin, "2025-03-05", "2025-03-05 03:30"},
      {kTokyo, "2025-03-05", "2025-03-05 11:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ScopedEnvironment zone("TZ", c.zone);
    EXPECT_EQ(dayStamp(lateEvening), c.stamp);
    EXPECT_EQ(localDateTimeText(lateEvening), c.clock);
  }
}

TEST(AddingDays, KeepsTheLocalTimeOfDayAcrossDaylightSaving) {
  const struct {
    const char* name;
    const char* zone;
    const char* start;
    int days;
    const char* expected;
  } cases[] = {
      {"New York, spring forward", kNewYork, "2025-03-08T14:00:00Z", 1, "2025-03-09T13:00:00Z"},
      {"New York, fall back", kNewYork, "2025-11-01T13:00:00Z", 1, "2025-11-02T14:00:00Z"},
      {"Berlin, spring forward", kBerlin, "2025-03-29T08:00:00Z", 1, "2025-03-30T07:00:00Z"},
      {"Berlin, a week back over it", kBerlin, "2025-04-02T07:00:00Z", -7, "2025-03-26T08:00:00Z"},
      {"Tokyo, month end", kTokyo, "2025-01-31T00:00:00Z", 1, "2025-02-01T00:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment zone("TZ", c.zone);
    const std::optional<DateTime> moved = addingDays(utc(c.start), c.days);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(text(*moved), c.expected);
  }
}

TEST(IsWeekend, GoesByTheLocalDate) {
  // Friday 23:30 in New York is already Saturday in UTC and in Tokyo.
  const DateTime fridayNight = utc("2025-03-08T04:30:00Z");
  const struct {
    const char* zone;
    bool weekend;
  } cases[] = {{kNewYork, false}, {"UTC0", true}, {kTokyo, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ScopedEnvironment zone("TZ", c.zone);
    EXPECT_EQ(isWeekend(fridayNight), c.weekend);
  }
}

TEST(NextTimeOfDay, IsTodayWhenStillToComeElseTomorrow) {
  ScopedEnvironment zone("TZ", kBerlin);
  const DateTime now = utc("2025-03-29T09:00:00Z");  // 10:00 in Berlin, the eve of summer time
  const struct {
    int hour;
    int minute;
    const char* expected;
  } cases[] = {
      {10, 30, "2025-03-29T09:30:00Z"},  // today
      {10, 0, "2025-03-30T08:00:00Z"},   // now is not still to come: tomorrow, in summer time
      {7, 15, "2025-03-30T05:15:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    const std::optional<DateTime> next = nextTimeOfDay(now, c.hour, c.minute);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(text(*next), c.expected);
  }
}

}  // namespace
}  // namespace tailwick::calendar
