// tailwick-pet reminders, run in-process against a reminders file in a temporary data folder.
#include "commands/reminders_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "tailwick/wellness/reminders_store.h"
#include "wellness_test_support.h"

namespace tailwick::app {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::ScopedEnvironment;
using tailwick::testing::TempDir;
using tailwick::testing::utc;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class RemindersCommandTest : public ::testing::Test {
 protected:
  RemindersCommandTest() : dataHome_("XDG_DATA_HOME", dir_.path().string()), zone_("TZ", "UTC0") {}

  Outcome run(const Arguments& arguments, DateTime now) {
    std::istringstream in;
    std::ostringstream out, err;
    CommandStreams streams{in, out, err};
    Arguments full = {"reminders"};
    full.insert(full.end(), arguments.begin(), arguments.end());
    const int status = runRemindersAt(full, streams, now);
    return {status, out.str(), err.str()};
  }
  Outcome run(const Arguments& arguments) { return run(arguments, now_); }

  std::filesystem::path file() const { return dir_.path() / "Tailwick" / "reminders.json"; }

  // Writes a reminders file whose ids are chosen, so prefixes can be shared on purpose.
  void writeReminders(const std::vector<ReminderItem>& reminders, std::int64_t cups = 0) {
    const Result<std::string> bytes = encodeRemindersSnapshot(RemindersSnapshot{
        .dailyWaterCups = cups, .lastWellnessDate = "2025-03-05", .reminders = reminders});
    ASSERT_TRUE(bytes.ok());
    dir_.write("Tailwick/reminders.json", *bytes);
  }

  static ReminderItem item(const char* id, const char* title, std::optional<DateTime> due,
                           ReminderRepeatRule rule = ReminderRepeatRule::none,
                           bool completed = false, std::optional<DateTime> snoozed = std::nullopt) {
    return ReminderItem(*Uuid::parse(id), title, due, rule, completed, snoozed,
                        utc("2025-03-01T08:00:00Z"));
  }

  RemindersSnapshot stored() { return RemindersStore(file(), now_).snapshot(now_); }

  const DateTime now_ = utc("2025-03-05T12:00:00Z");
  TempDir dir_;

 private:
  ScopedEnvironment dataHome_;
  ScopedEnvironment zone_;
};

constexpr const char* kWalkID = "5A11C0DE-0000-4000-8000-000000000001";
constexpr const char* kWaterID = "5A11C0DF-0000-4000-8000-000000000002";
constexpr const char* kVetID = "C0FFEE00-0000-4000-8000-000000000003";
constexpr const char* kStandID = "C0FFEE01-0000-4000-8000-000000000004";

TEST_F(RemindersCommandTest, ListsDueStateLocalTimeAndRepeatAsATable) {
  writeReminders(
      {
          item(kWalkID, "Walk the dog", utc("2025-03-05T11:00:00Z"), ReminderRepeatRule::daily),
          item(kWaterID, "Refill\nthe bowl", utc("2025-03-05T18:45:00Z")),
          item(kVetID, "Call the vet", std::nullopt, ReminderRepeatRule::none, true),
          item(kStandID, "Stand up", utc("2025-03-05T09:00:00Z"), ReminderRepeatRule::weekdays,
               false, utc("2025-03-05T13:15:00Z")),
      },
      3);
  ScopedEnvironment newYork("TZ", "EST5EDT,M3.2.0,M11.1.0");
  const Outcome listed = run({"list"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.err, "");
  EXPECT_EQ(listed.out,
            "ID        STATE    DUE               REPEAT    TITLE\n"
            "5A11C0DE  due      2025-03-05 06:00  Daily     Walk the dog\n"
            "5A11C0DF  pending  2025-03-05 13:45  Once      Refill the bowl\n"
            "C0FFEE00  done     -                 Once      Call the vet\n"
            "C0FFEE01  snoozed  2025-03-05 08:15  Weekdays  Stand up\n"
            "Water today: 3 cups\n");
}

TEST_F(RemindersCommandTest, ListsNothingWhenThereAreNoReminders) {
  const Outcome listed = run({"list"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, "No reminders.\nWater today: 0 cups\n");
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(RemindersCommandTest, AddsWithATimeOfDayADelayOrNoTime) {
  const struct {
    const char* name;
    Arguments arguments;
    std::optional<std::string> due;
    ReminderRepeatRule rule;
    const char* shown;
  } cases[] = {
      {"later today",
       {"add", "Walk", "--at", "18:30"},
       "2025-03-05T18:30:00Z",
       ReminderRepeatRule::none,
       "2025-03-05 18:30, Once"},
      {"tomorrow, daily",
       {"add", "--daily", "Stretch", "--at=9:05"},
       "2025-03-06T09:05:00Z",
       ReminderRepeatRule::daily,
       "2025-03-06 09:05, Daily"},
      {"on weekdays",
       {"add", "Stand up", "--at", "10:30", "--weekdays"},
       "2025-03-06T10:30:00Z",
       ReminderRepeatRule::weekdays,
       "2025-03-06 10:30, Weekdays"},
      {"in 90 minutes",
       {"add", "Drink", "--in", "90"},
       "2025-03-05T13:30:00Z",
       ReminderRepeatRule::none,
       "2025-03-05 13:30, Once"},
      {"no time", {"add", "  Buy treats  "}, std::nullopt, ReminderRepeatRule::none, "-, Once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(file().parent_path());
    const Outcome added = run(c.arguments);
    ASSERT_EQ(added.status, 0) << added.err;
    const RemindersSnapshot snapshot = stored();
    ASSERT_EQ(snapshot.reminders.size(), 1u);
    const ReminderItem& item = snapshot.reminders[0];
    EXPECT_EQ(item.dueAt ? iso8601Text(*item.dueAt) : std::nullopt, c.due);
    EXPECT_EQ(item.repeatRule, c.rule);
    EXPECT_EQ(added.out, "Added " + item.id.text().substr(0, 8) + ": " + item.title + " (due " +
                             c.shown + ")\n");
    EXPECT_EQ(added.err, "");
  }
}

TEST_F(RemindersCommandTest, CompletesReopensAndAdvancesByAnyUniqueIdPrefix) {
  writeReminders({
      item(kWalkID, "Walk the dog", utc("2025-03-04T09:00:00Z"), ReminderRepeatRule::daily),
      item(kVetID, "Call the vet", utc("2025-03-05T10:00:00Z")),
  });
  const struct {
    const char* name;
    Arguments arguments;
    const char* out;
  } steps[] = {
      {"a repeating reminder moves on",
       {"done", "5a11c0de"},
       "Next 5A11C0DE: Walk the dog (due 2025-03-06 09:00)\n"},
      {"one that does not repeat completes", {"done", "C"}, "Completed C0FFEE00: Call the vet\n"},
      {"and opens again", {"done", "C0FFEE00-0000"}, "Reopened C0FFEE00: Call the vet\n"},
      {"snoozed",
       {"snooze", "c0f", "0"},
       "Snoozed C0FFEE00: Call the vet (due 2025-03-05 12:01)\n"},
      {"deleted", {"delete", kWalkID}, "Deleted 5A11C0DE: Walk the dog\n"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const Outcome done = run(step.arguments);
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(done.out, step.out);
    EXPECT_EQ(done.err, "");
  }
  const RemindersSnapshot snapshot = stored();
  ASSERT_EQ(snapshot.reminders.size(), 1u);
  EXPECT_EQ(iso8601Text(*snapshot.reminders[0].snoozedUntil), "2025-03-05T12:01:00Z");
}

TEST_F(RemindersCommandTest, LogsWaterCups) {
  EXPECT_EQ(run({"water"}).out, "Water today: 1 cup\n");
  EXPECT_EQ(run({"water"}).out, "Water today: 2 cups\n");
  EXPECT_EQ(run({"water"}, utc("2025-03-06T00:00:00Z")).out, "Water today: 1 cup\n");
}

TEST_F(RemindersCommandTest, AChangeOnANewDayWritesTheNewDayAndNoCups) {
  const struct {
    const char* name;
    Arguments arguments;
    const char* out;
    std::size_t remindersLeft;
  } cases[] = {
      {"delete", {"delete", kWalkID}, "Deleted 5A11C0DE: Walk the dog\n", 0},
      {"snooze",
       {"snooze", kWalkID, "5"},
       "Snoozed 5A11C0DE: Walk the dog (due 2025-03-06 09:05)\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeReminders({item(kWalkID, "Walk the dog", utc("2025-03-05T18:00:00Z"))}, 3);
    const Outcome changed = run(c.arguments, utc("2025-03-06T09:00:00Z"));
    EXPECT_EQ(changed.status, 0);
    EXPECT_EQ(changed.out, c.out);
    EXPECT_EQ(changed.err, "");

    const Result<RemindersSnapshot> written = decodeRemindersSnapshot(readFile(file()));
    ASSERT_TRUE(written.ok()) << written.description();
    EXPECT_EQ(written->lastWellnessDate, "2025-03-06");
    EXPECT_EQ(written->dailyWaterCups, 0);
    EXPECT_EQ(written->reminders.size(), c.remindersLeft);
  }
}

TEST_F(RemindersCommandTest, RefusesBadArgumentsWithOneLineAndChangesNothing) {
  writeReminders({
      item(kWalkID, "Walk the dog", std::nullopt),
      item(kWaterID, "Water", std::nullopt),
  });
  const std::string before = readFile(file());
  const struct {
    Arguments arguments;
    const char* err;
  } cases[] = {
      {{}, "reminders needs one of: list, add, done, snooze, delete, water"},
      {{"remove", kWalkID}, "unknown reminders command 'remove'"},
      {{"list", "--all"}, "unknown option '--all'"},
      {{"add"}, "add needs one TITLE (quote a title with spaces)"},
      {{"add", "Walk", "the", "dog"}, "add needs one TITLE (quote a title with spaces)"},
      {{"add", "   "}, "a reminder needs a title that is not blank"},
      {{"add", "Walk", "--at"}, "--at needs a value"},
      {{"add", "Walk", "--at", "25:00"}, "--at needs a time of day as HH:MM: '25:00'"},
      {{"add", "Walk", "--at", "9.30"}, "--at needs a time of day as HH:MM: '9.30'"},
      {{"add", "Walk", "--at", "09:5"}, "--at needs a time of day as HH:MM: '09:5'"},
      {{"add", "Walk", "--in", "soon"}, "--in must be a whole number: 'soon'"},
      {{"add", "Walk", "--in", "-5"}, "--in must be 0 or more: '-5'"},
      {{"add", "Walk", "--in", "9223372036854775807"},
       "--in is too far ahead: '9223372036854775807'"},
      {{"add", "Walk", "--at", "09:00", "--in", "5"}, "give --at or --in, not both"},
      {{"add", "Walk", "--daily", "--weekdays"}, "give --daily or --weekdays, not both"},
      {{"add", "Walk", "--daily"}, "--daily needs a time: --at HH:MM"},
      {{"add", "Walk", "--weekdays"}, "--weekdays needs a time: --at HH:MM"},
      {{"add", "Walk", "--in", "90", "--daily"}, "--daily needs a time: --at HH:MM"},
      {{"done"}, "done needs one reminder ID"},
      {{"done", "FFFF"}, "no reminder has an id starting 'FFFF'"},
      {{"done", "5a11c0d"}, "'5a11c0d' starts 2 reminder ids; give more of the id"},
      {{"delete", ""}, "a reminder id cannot be empty"},
      {{"delete", kWalkID, kWaterID}, "delete needs one reminder ID"},
      {{"snooze", kWalkID}, "snooze needs a reminder ID and MINUTES"},
      {{"snooze", kWalkID, "ten"}, "MINUTES must be a whole number: 'ten'"},
      {{"snooze", kWalkID, "-1"}, "MINUTES must be 0 or more: '-1'"},
      {{"water", "2"}, "unexpected argument '2'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome refused = run(c.arguments);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tailwick-pet: " + std::string(c.err) + "\n");
    EXPECT_EQ(readFile(file()), before);
  }
}

TEST_F(RemindersCommandTest, KeepsAnUnreadableFileAsideAndSaysWhere) {
  dir_.write("Tailwick/reminders.json", "{\"version\": 1}");
  const Outcome listed = run({"list"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, "No reminders.\nWater today: 0 cups\n");
  EXPECT_EQ(listed.err, "tailwick-pet: warning: Cannot read " + file().string() +
                            ": No value associated with key \"dailyWaterCups\".\n");

  const Outcome water = run({"water"});
  EXPECT_EQ(water.status, 0);
  EXPECT_EQ(water.out, "Water today: 1 cup\n");
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
    if (entry.path().filename().string().starts_with("reminders.json.invalid-")) {
      kept.push_back(entry.path());
    }
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readFile(kept[0]), "{\"version\": 1}");
  EXPECT_EQ(water.err, "tailwick-pet: the reminders file could not be read; it was kept as " +
                           kept[0].string() + "\n");
}

TEST_F(RemindersCommandTest, FailsWithTheReasonWhenTheFileCannotBeWritten) {
  dir_.write("Tailwick", "a file where the folder should be");
  const Outcome water = run({"water"});
  EXPECT_EQ(water.status, 1);
  EXPECT_EQ(water.out, "");
  EXPECT_EQ(water.err, "tailwick-pet: Cannot lock " +
                           (dir_.path() / "Tailwick" / ".reminders.json.lock").string() +
                           ": Not a directory\n");
}

TEST_F(RemindersCommandTest, IsAnEntryOfTheCommandTable) {
  std::istringstream in;
  std::ostringstream out, err;
  CommandStreams streams{in, out, err};
  EXPECT_EQ(dispatch({"reminders", "water"}, streams), 0);
  EXPECT_EQ(out.str(), "Water today: 1 cup\n");

  std::ostringstream usage;
  CommandStreams helpStreams{in, usage, err};
  EXPECT_EQ(dispatch({"help"}, helpStreams), 0);
  EXPECT_NE(
      usage.str().find("  tailwick-pet reminders list | water\n"
                       "  tailwick-pet reminders add TITLE [--at HH:MM [--daily|--weekdays] | "
                       "--in MINUTES]\n"
                       "  tailwick-pet reminders done ID | snooze ID MINUTES | delete ID\n"),
      std::string::npos)
      << usage.str();
}

}  // namespace
}  // namespace tailwick::app
