#include "tailwick/wellness/date_time.h"

#include <gtest/gtest.h>

#include <limits>

#include "wellness_test_support.h"

namespace tailwick {
namespace {

using testing::text;
using testing::utc;

TEST(ISO8601, ReadsAndWritesWholeSecondsInUTC) {
  const struct {
    const char* text;
    std::int64_t secondsSince1970;
  } cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2025-03-05T14:30:00Z", 1741185000},
      {"1969-12-31T23:59:59Z", -1},
      {"2024-02-29T12:00:00Z", 1709208000},
      {"0000-01-01T00:00:00Z", -62167219200},
      {"9999-12-31T23:59:59Z", 253402300799},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DateTime> moment = parseISO8601(c.text);
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(moment->time_since_epoch().count(), c.secondsSince1970);
    EXPECT_EQ(iso8601Text(*moment), c.text);
  }
}

TEST(ISO8601, RefusesEveryOtherForm) {
  const char* const cases[] = {
      "2025-03-05T14:30:00.5Z",     // fractional seconds
      "2025-03-05T14:30:00.000Z",   // fractional seconds, even zero
      "2025-03-05T14:30:00+00:00",  // an offset instead of Z
      "2025-03-05T14:30:00",        // no zone at all
      "2025-03-05t14:30:00z",       // lower-case letters
      "2025-03-05 14:30:00Z",       // a space for the T
      "2025-02-29T12:00:00Z",       // not a leap year
      "2025-13-01T12:00:00Z",       // no 13th month
      "2025-03-05T24:00:00Z",       // hour 24
      "2025-03-05T14:60:00Z",       // minute 60
      "2025-03-05T14:30:60Z",       // leap second
      "+2025-03-05T14:30:00Z",      // signed year
      " 2025-03-05T14:30:00Z",      // white space
      "2025-3-5T14:30:00Z",         // short fields
      "",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(parseISO8601(c).has_value());
  }
}

TEST(ISO8601, HasNoFormOutsideTheFourDigitYears) {
  EXPECT_FALSE(iso8601Text(kLatestDateTime + std::chrono::seconds{1}).has_value());
  EXPECT_FALSE(iso8601Text(kEarliestDateTime - std::chrono::seconds{1}).has_value());
}

TEST(AddingSeconds, StaysWithinTheFourDigitYears) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const DateTime now = utc("2025-03-05T14:30:00Z");
  const struct {
    const char* name;
    DateTime start;
    std::int64_t seconds;
    std::string expected;
  } cases[] = {
      {"an ordinary step", now, 90, "2025-03-05T14:31:30Z"},
      {"backwards", now, -86400, "2025-03-04T14:30:00Z"},
      {"the largest step", now, kMax, "9999-12-31T23:59:59Z"},
      {"the smallest step", now, kMin, "0000-01-01T00:00:00Z"},
      {"a start far past the end", DateTime{std::chrono::seconds{kMax}}, -60,
       "9999-12-31T23:58:59Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(addingSeconds(c.start, c.seconds)), c.expected);
  }
}

}  // namespace
}  // namespace tailwick
