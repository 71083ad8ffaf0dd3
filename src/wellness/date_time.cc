#include "tailwick/wellness/date_time.h"

#include <algorithm>
#include <cstdio>

namespace tailwick {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// The number at text[offset, offset + width) when every character is an ASCII digit.
std::optional<int> digitsAt(std::string_view text, std::size_t offset, std::size_t width) {
  int value = 0;
  for (std::size_t index = offset; index < offset + width; ++index) {
    const char c = text[index];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The separators of "yyyy-MM-ddTHH:mm:ssZ" and where they stand.
struct Separator {
  std::size_t offset;
  char character;
};
constexpr Separator kSeparators[] = {{4, '-'},  {7, '-'},  {10, 'T'},
                                     {13, ':'}, {16, ':'}, {19, 'Z'}};
constexpr std::size_t kTextLength = 20;

}  // namespace

std::optional<std::string> iso8601Text(DateTime moment) {
  if (moment < kEarliestDateTime || moment > kLatestDateTime) return std::nullopt;
  const sys_days day = std::chrono::floor<days>(moment);
  const year_month_day date{day};
  const std::chrono::hh_mm_ss time{moment - day};
  // Room for the widest values the types could hold, though the range check keeps them short.
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return std::string(text, kTextLength);
}

std::optional<DateTime> parseISO8601(std::string_view text) {
  if (text.size() != kTextLength) return std::nullopt;
  for (const Separator& separator : kSeparators) {
    if (text[separator.offset] != separator.character) return std::nullopt;
  }
  const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2),
             hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2),
             second = digitsAt(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const year_month_day date{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                            std::chrono::day{unsigned(*day)}};
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return DateTime{sys_days{date}} + std::chrono::hours{*hour} + std::chrono::minutes{*minute} +
         std::chrono::seconds{*second};
}

DateTime addingSeconds(DateTime moment, std::int64_t seconds) {
  const std::int64_t earliest = kEarliestDateTime.time_since_epoch().count();
  const std::int64_t latest = kLatestDateTime.time_since_epoch().count();
  // Both ends lie far inside 64 bits, so once the start is between them no step overflows.
  const std::int64_t start = std::clamp(moment.time_since_epoch().count(), earliest, latest);
  if (seconds > latest - start) return kLatestDateTime;
  if (seconds < earliest - start) return kEarliestDateTime;
  return DateTime{std::chrono::seconds{start + seconds}};
}

}  // namespace tailwick
