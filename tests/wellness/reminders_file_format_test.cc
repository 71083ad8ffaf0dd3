#include <gtest/gtest.h>

#include <set>

#include "tailwick/wellness/reminders_snapshot.h"
#include "wellness_test_support.h"

namespace tailwick {
namespace {

using testing::utc;

const Uuid kStretchID = *Uuid::parse("0F1E2D3C-4B5A-4697-8877-66554433AA11");
const Uuid kFoodID = *Uuid::parse("A1B2C3D4-E5F6-4789-9ABC-DEF012345678");

const char* const kDocument = R"({
  "dailyWaterCups" : 2,
  "lastWellnessDate" : "2025-03-05",
  "reminders" : [
    {
      "createdAt" : "2025-03-05T08:00:00Z",
      "dueAt" : "2025-03-05T09:00:00Z",
      "id" : "0F1E2D3C-4B5A-4697-8877-66554433AA11",
      "isCompleted" : false,
      "repeatRule" : "daily",
      "snoozedUntil" : "2025-03-05T09:10:00Z",
      "title" : "Stretch"
    },
    {
      "createdAt" : "2025-03-04T20:00:00Z",
      "id" : "A1B2C3D4-E5F6-4789-9ABC-DEF012345678",
      "isCompleted" : true,
      "repeatRule" : "none",
      "title" : "Buy dog food \u00e9\u00e9"
    }
  ],
  "version" : 1
}
)";

RemindersSnapshot documentSnapshot() {
  return RemindersSnapshot{
      .version = 1,
      .dailyWaterCups = 2,
      .lastWellnessDate = "2025-03-05",
      .reminders = {ReminderItem(kStretchID, "Stretch", utc("2025-03-05T09:00:00Z"),
                                 ReminderRepeatRule::daily, false, utc("2025-03-05T09:10:00Z"),
                                 utc("2025-03-05T08:00:00Z")),
                    ReminderItem(kFoodID, "Buy dog food \u00e9\u00e9", std::nullopt,
                                 ReminderRepeatRule::none, true, std::nullopt,
                                 utc("2025-03-04T20:00:00Z"))},
  };
}

// The document with one piece of text replaced.
std::string editedDocument(std::string_view from, std::string_view to) {
  std::string document = kDocument;
  const std::size_t at = document.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return document.replace(at, from.size(), to);
}

TEST(RemindersFile, WritesSortedKeysUpperCaseIdsAndUTCSeconds) {
  // The document's escape of é is how a person may write it; the system writes UTF-8.
  const std::string written = editedDocument("\\u00e9\\u00e9", "\u00e9\u00e9");
  const Result<std::string> encoded = encodeRemindersSnapshot(documentSnapshot());
  ASSERT_TRUE(encoded.ok()) << encoded.description();
  EXPECT_EQ(*encoded, written);
}

TEST(RemindersFile, ReadsWhatItWritesAndToleratesLayoutCaseAndNull) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"as written", kDocument},
      {"on one line", Json::parse(kDocument).dump()},
      {"a lower-case id", editedDocument("A1B2C3D4-E5F6-4789-9ABC-DEF012345678",
                                         "a1b2c3d4-e5f6-4789-9abc-def012345678")},
      {"a null due time", editedDocument(R"("id" : "A1B2)", R"("dueAt" : null, "id" : "A1B2)")},
      {"an unknown key", editedDocument(R"("version" : 1)", R"("version" : 1, "extra" : [])")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<RemindersSnapshot> decoded = decodeRemindersSnapshot(c.text);
    ASSERT_TRUE(decoded.ok()) << decoded.description();
    EXPECT_EQ(*decoded, documentSnapshot());
  }
}

TEST(RemindersFile, OneBadValueMakesTheWholeFileUnreadable) {
  const struct {
    const char* name;
    std::string text;
    const char* description;
  } cases[] = {
      {"fractional seconds", editedDocument("09:00:00Z", "09:00:00.000Z"),
       R"(Expected date string to be ISO8601-formatted for key "reminders[0].dueAt".)"},
      {"an offset", editedDocument("08:00:00Z", "08:00:00+00:00"),
       R"(Expected date string to be ISO8601-formatted for key "reminders[0].createdAt".)"},
      {"an unknown repeat rule", editedDocument(R"("daily")", R"("hourly")"),
       R"(Cannot initialize ReminderRepeatRule from invalid String value hourly for key "reminders[0].repeatRule".)"},
      {"a repeat rule in capitals", editedDocument(R"("daily")", R"("Daily")"),
       R"(Cannot initialize ReminderRepeatRule from invalid String value Daily for key "reminders[0].repeatRule".)"},
      {"a missing creation time", editedDocument(R"("createdAt" : "2025-03-04T20:00:00Z",)", ""),
       R"(No value associated with key "reminders[1].createdAt".)"},
      {"a missing version",
       editedDocument(R"(,
  "version" : 1)",
                      ""),
       R"(No value associated with key "version".)"},
      {"a null title", editedDocument(R"("Stretch")", "null"),
       R"(Expected String value for key "reminders[0].title" but found null instead.)"},
      {"a completion flag as text", editedDocument("false", R"("false")"),
       R"(Expected Bool value for key "reminders[0].isCompleted" but found a string instead.)"},
      {"a fractional cup count",
       editedDocument(R"("dailyWaterCups" : 2)", R"("dailyWaterCups" : 2.5)"),
       R"(Parsed JSON number <2.5> for key "dailyWaterCups" does not fit in Int.)"},
      {"an id that is not a UUID", editedDocument("0F1E2D3C-", "0F1E2D3C"),
       R"(Attempted to decode UUID from invalid UUID string 0F1E2D3C4B5A-4697-8877-66554433AA11 for key "reminders[0].id".)"},
      {"a list at the top", "[]", "Expected Dictionary value but found an array instead."},
      {"not JSON", "reminders",
       "parse error at line 1, column 1: syntax error while parsing value - invalid literal; "
       "last read: 'r'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<RemindersSnapshot> decoded = decodeRemindersSnapshot(c.text);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.description(), c.description);
  }
}

TEST(RemindersFile, CannotWriteADateBeyondTheYear9999) {
  RemindersSnapshot snapshot = documentSnapshot();
  snapshot.reminders[0].snoozedUntil = kLatestDateTime + std::chrono::seconds{1};
  const Result<std::string> encoded = encodeRemindersSnapshot(snapshot);
  ASSERT_FALSE(encoded.ok());
  EXPECT_EQ(encoded.description(),
            "A date of the reminder \"Stretch\" is outside the years 0000 to 9999.");
}

TEST(ReminderItem, KeepsATrimmedTitleOfAtMost80Characters) {
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const struct {
    const char* name;
    std::string title;
    std::string stored;
  } cases[] = {
      {"100 characters", std::string(100, 'a'), std::string(80, 'a')},
      {"trimmed first", "\n\t " + std::string(80, 'b') + "  ", std::string(80, 'b')},
      {"a cut that ends in white space", std::string(79, 'c') + "  tail", std::string(79, 'c')},
      {"a family emoji counts once", std::string(79, 'd') + family + "e",
       std::string(79, 'd') + family},
      {"short", "  Drink water ", "Drink water"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReminderItem item(kStretchID, c.title, std::nullopt, ReminderRepeatRule::none, false,
                            std::nullopt, utc("2025-03-05T08:00:00Z"));
    EXPECT_EQ(item.title, c.stored);
  }
}

TEST(ReminderItem, IsDueFromItsSnoozeOrElseItsDueTime) {
  const DateTime now = utc("2025-03-05T12:00:00Z");
  const DateTime earlier = utc("2025-03-05T11:00:00Z");
  const DateTime later = utc("2025-03-05T13:00:00Z");
  const struct {
    const char* name;
    std::optional<DateTime> dueAt;
    std::optional<DateTime> snoozedUntil;
    bool isCompleted;
    std::optional<DateTime> effective;
    bool due;
  } cases[] = {
      {"due earlier", earlier, std::nullopt, false, earlier, true},
      {"due exactly now", now, std::nullopt, false, now, true},
      {"due later", later, std::nullopt, false, later, false},
      {"snoozed past an earlier due time", earlier, later, false, later, false},
      {"a snooze that has passed", later, earlier, false, earlier, true},
      {"no due time at all", std::nullopt, std::nullopt, false, std::nullopt, false},
      {"completed", earlier, std::nullopt, true, earlier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReminderItem item(kStretchID, "Stretch", c.dueAt, ReminderRepeatRule::none, c.isCompleted,
                            c.snoozedUntil, earlier);
    EXPECT_EQ(item.effectiveDueDate(), c.effective);
    EXPECT_EQ(item.isDue(now), c.due);
  }
}

TEST(ReminderRepeatRule, HasRawValuesAndDisplayNamesInOrder) {
  const struct {
    ReminderRepeatRule rule;
    const char* raw;
    const char* display;
  } cases[] = {
      {ReminderRepeatRule::none, "none", "Once"},
      {ReminderRepeatRule::daily, "daily", "Daily"},
      {ReminderRepeatRule::weekdays, "weekdays", "Weekdays"},
  };
  ASSERT_EQ(std::size(kReminderRepeatRules), std::size(cases));
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(cases[index].raw);
    EXPECT_EQ(kReminderRepeatRules[index].value, cases[index].rule);
    EXPECT_EQ(rawValue(cases[index].rule), cases[index].raw);
    EXPECT_EQ(displayName(cases[index].rule), cases[index].display);
    EXPECT_EQ(reminderRepeatRuleFromRaw(cases[index].raw), cases[index].rule);
  }
  EXPECT_EQ(reminderRepeatRuleFromRaw("Once"), std::nullopt);
}

TEST(Uuid, DrawsVersion4IdsAndReadsBothCases) {
  std::mt19937_64 engine(42);
  std::set<Uuid> drawn;
  for (int index = 0; index < 100; ++index) {
    const Uuid id = Uuid::random(engine);
    const std::string text = id.text();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4') << text;                                          // version 4
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;  // RFC 4122 variant
    EXPECT_EQ(Uuid::parse(text), id);
    drawn.insert(id);
  }
  EXPECT_EQ(drawn.size(), 100u);

  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"a1b2c3d4-e5f6-4789-9abc-def012345678", true},
      {"A1B2C3D4E5F647899ABCDEF012345678", false},
      {"A1B2C3D4-E5F6-4789-9ABC-DEF01234567", false},
      {"A1B2C3D4-E5F6-4789-9ABC-DEF01234567G", false},
      {"{A1B2C3D4-E5F6-4789-9ABC-DEF0123456}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Uuid::parse(c.text).has_value(), c.valid);
  }
  EXPECT_EQ(Uuid::parse("a1b2c3d4-e5f6-4789-9abc-def012345678")->text(),
            "A1B2C3D4-E5F6-4789-9ABC-DEF012345678");
}

}  // namespace
}  // namespace tailwick
