// Completing reminders that repeat: the next occurrence by the local calendar, in several zones.
#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "tailwick/wellness/reminders_store.h"
#include "wellness_test_support.h"

namespace tailwick {
namespace {

using testing::local;
using testing::ScopedEnvironment;
using testing::TempDir;
using testing::text;

// POSIX zone rules, so the tests need no time-zone database.
constexpr const char* kZones[] = {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3",
                                  "JST-9", "NZST-12NZDT,M9.5.0,M4.1.0/3"};

struct LocalTime {
  int year, month, day, hour, minute;
  DateTime moment() const { return local(year, month, day, hour, minute); }
};

// Adds one reminder due at `due`, completes it once at `now` and gives its new due time.
class RepeatingReminder {
 public:
  RepeatingReminder(std::optional<DateTime> due, ReminderRepeatRule rule, DateTime now)
      : store_(dir_.path() / "reminders.json", now),
        id_(store_.add("Stand up", due, rule, now)->id) {}

  bool complete(DateTime now) { return store_.toggleComplete(id_, now); }
  ReminderItem item(DateTime now) { return store_.snapshot(now).reminders.at(0); }

 private:
  TempDir dir_;
  RemindersStore store_;
  Uuid id_;
};

TEST(RepeatingReminders, MoveToTheNextOccurrenceInEveryZone) {
  const struct {
    const char* name;
    ReminderRepeatRule rule;
    LocalTime due;
    LocalTime now;
    LocalTime next;
  } cases[] = {
      {"daily, due yesterday 09:00",
       ReminderRepeatRule::daily,
       {2025, 3, 4, 9, 0},
       {2025, 3, 5, 10, 0},
       {2025, 3, 6, 9, 0}},
      {"daily, due later today",
       ReminderRepeatRule::daily,
       {2025, 3, 5, 11, 0},
       {2025, 3, 5, 10, 0},
       {2025, 3, 6, 11, 0}},
      {"weekdays, Friday to Monday",
       ReminderRepeatRule::weekdays,
       {2025, 3, 7, 9, 0},
       {2025, 3, 7, 10, 0},
       {2025, 3, 10, 9, 0}},
      {"weekdays, due on a Sunday",
       ReminderRepeatRule::weekdays,
       {2025, 3, 9, 9, 0},
       {2025, 3, 9, 10, 0},
       {2025, 3, 10, 9, 0}},
      {"weekdays, the step limit reached on a Saturday goes on to Monday",
       ReminderRepeatRule::weekdays,
       {2025, 1, 3, 9, 0},
       {2025, 6, 2, 10, 0},
       {2025, 1, 20, 9, 0}},
      {"weekdays, the step limit reached on a Tuesday stops there",
       ReminderRepeatRule::weekdays,
       {2025, 1, 6, 9, 0},
       {2025, 6, 2, 10, 0},
       {2025, 1, 21, 9, 0}},
      {"daily, 40 days late moves 15 days",
       ReminderRepeatRule::daily,
       {2025, 1, 24, 9, 0},
       {2025, 3, 5, 10, 0},
       {2025, 2, 8, 9, 0}},
  };
  for (const char* zone : kZones) {
    ScopedEnvironment tz("TZ", zone);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(zone) + ": " + c.name);
      RepeatingReminder reminder(c.due.moment(), c.rule, c.now.moment());
      EXPECT_TRUE(reminder.complete(c.now.moment()));
      const ReminderItem moved = reminder.item(c.now.moment());
      EXPECT_EQ(text(*moved.dueAt), text(c.next.moment()));
      EXPECT_FALSE(moved.isCompleted);
    }
  }
}

TEST(RepeatingReminders, ADailyReminder40DaysLateCatchesUpFifteenDaysPerCompletion) {
  ScopedEnvironment tz("TZ", kZones[2]);
  const DateTime now = local(2025, 3, 5, 10, 0);
  RepeatingReminder reminder(local(2025, 1, 24, 9, 0), ReminderRepeatRule::daily, now);
  const LocalTime expected[] = {{2025, 2, 8, 9, 0}, {2025, 2, 23, 9, 0}, {2025, 3, 6, 9, 0}};
  const bool stillDue[] = {true, true, false};
  for (std::size_t call = 0; call < std::size(expected); ++call) {
    SCOPED_TRACE(call);
    EXPECT_TRUE(reminder.complete(now));
    const ReminderItem moved = reminder.item(now);
    EXPECT_EQ(text(*moved.dueAt), text(expected[call].moment()));
    EXPECT_EQ(moved.isDue(now), stillDue[call]);
  }
}

TEST(RepeatingReminders, KeepTheLocalTimeOfDayAcrossDaylightSavingChanges) {
  const struct {
    const char* name;
    const char* zone;
    LocalTime due;
    const char* nextUTC;
  } cases[] = {
      {"New York, spring forward", kZones[1], {2025, 3, 8, 9, 0}, "2025-03-09T13:00:00Z"},
      {"New York, fall back", kZones[1], {2025, 11, 1, 9, 0}, "2025-11-02T14:00:00Z"},
      {"Berlin, spring forward", kZones[2], {2025, 3, 29, 9, 0}, "2025-03-30T07:00:00Z"},
      {"Berlin, fall back", kZones[2], {2025, 10, 25, 9, 0}, "2025-10-26T08:00:00Z"},
      {"Auckland, fall back", kZones[4], {2025, 4, 5, 9, 0}, "2025-04-05T21:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment tz("TZ", c.zone);
    const DateTime now = c.due.moment() + std::chrono::hours{1};
    RepeatingReminder reminder(c.due.moment(), ReminderRepeatRule::daily, now);
    EXPECT_TRUE(reminder.complete(now));
    EXPECT_EQ(text(*reminder.item(now).dueAt), c.nextUTC);
  }
}

TEST(RepeatingReminders, StartFromNowWhenUndatedAndDropTheirSnooze) {
  ScopedEnvironment tz("TZ", kZones[3]);
  const DateTime friday = local(2025, 3, 7, 18, 30);
  TempDir dir;
  RemindersStore store(dir.path() / "reminders.json", friday);
  const Uuid id = store.add("Stand up", std::nullopt, ReminderRepeatRule::weekdays, friday)->id;
  store.snooze(id, 30, friday);
  EXPECT_TRUE(store.toggleComplete(id, friday));
  const ReminderItem moved = store.snapshot(friday).reminders.at(0);
  EXPECT_EQ(text(*moved.dueAt), text(local(2025, 3, 10, 18, 30)));
  EXPECT_EQ(moved.snoozedUntil, std::nullopt);
}

}  // namespace
}  // namespace tailwick
