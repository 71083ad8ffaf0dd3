// Points in time of the wellness engines and the text form they are stored in.
//
// Every engine takes the current time as an argument of this type; none reads the clock. Stored
// date-times are ISO 8601 internet date-times in UTC with whole seconds, "2025-03-05T14:30:00Z".
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tailwick {

using DateTime = std::chrono::sys_seconds;

// The earliest and latest moments with a four-digit year, the range the stored form can hold.
inline constexpr DateTime kEarliestDateTime{std::chrono::sys_days{std::chrono::year{0} / 1 / 1}};
inline constexpr DateTime kLatestDateTime{std::chrono::sys_days{std::chrono::year{9999} / 12 / 31} +
                                          std::chrono::hours{23} + std::chrono::minutes{59} +
                                          std::chrono::seconds{59}};

// "yyyy-MM-ddTHH:mm:ssZ"; nothing for a moment outside the four-digit years.
std::optional<std::string> iso8601Text(DateTime moment);

// Reads exactly the form above: upper-case "T" and "Z", no fractional seconds, no offset, a real
// calendar date. Anything else gives nothing.
std::optional<DateTime> parseISO8601(std::string_view text);

// `moment` moved by `seconds`; the result (and a start outside them) is held within the
// four-digit years instead of overflowing.
DateTime addingSeconds(DateTime moment, std::int64_t seconds);

}  // namespace tailwick
