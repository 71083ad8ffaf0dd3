#include "tailwick/wellness/reminder_item.h"

#include "tailwick/json/record_reader.h"
#include "tailwick/text/raw_values.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

// The keys of a reminder in the file.
namespace key {
constexpr std::string_view id = "id", title = "title", dueAt = "dueAt", repeatRule = "repeatRule",
                           isCompleted = "isCompleted", snoozedUntil = "snoozedUntil",
                           createdAt = "createdAt";
}

Result<Uuid> readUuid(const Json& value, const std::string& path) {
  Result<std::string> text = json::readString(value, path);
  if (!text.ok()) return text.error();
  if (const std::optional<Uuid> id = Uuid::parse(*text)) return *id;
  return Error{"Attempted to decode UUID from invalid UUID string " + *text + " for key \"" + path +
               "\"."};
}

}  // namespace

std::string_view rawValue(ReminderRepeatRule rule) {
  return rowFor(kReminderRepeatRules, rule).raw;
}

std::string_view displayName(ReminderRepeatRule rule) {
  return rowFor(kReminderRepeatRules, rule).displayName;
}

std::optional<ReminderRepeatRule> reminderRepeatRuleFromRaw(std::string_view raw) {
  return caseFromRaw(kReminderRepeatRules, raw);
}

std::string normalizedReminderTitle(std::string_view title) {
  return text::trimmed(text::clipped(title, kReminderTitleLimit));
}

ReminderItem::ReminderItem(Uuid id, std::string_view title, std::optional<DateTime> dueAt,
                           ReminderRepeatRule repeatRule, bool isCompleted,
                           std::optional<DateTime> snoozedUntil, DateTime createdAt)
    : id(id),
      title(normalizedReminderTitle(title)),
      dueAt(dueAt),
      repeatRule(repeatRule),
      isCompleted(isCompleted),
      snoozedUntil(snoozedUntil),
      createdAt(createdAt) {}

std::optional<DateTime> ReminderItem::effectiveDueDate() const {
  return snoozedUntil ? snoozedUntil : dueAt;
}

bool ReminderItem::isDue(DateTime now) const {
  if (isCompleted) return false;
  const std::optional<DateTime> due = effectiveDueDate();
  return due && *due <= now;
}

Result<DateTime> readDateTime(const Json& value, const std::string& path) {
  Result<std::string> text = json::readString(value, path);
  if (!text.ok()) return text.error();
  if (const std::optional<DateTime> moment = parseISO8601(*text)) return *moment;
  return Error{"Expected date string to be ISO8601-formatted for key \"" + path + "\"."};
}

Result<ReminderItem> readReminderItem(const Json& value, const std::string& path) {
  json::RecordReader record(value, path);
  const auto readRule = json::caseReader(kReminderRepeatRules, "ReminderRepeatRule");
  const Uuid id = record.required(key::id, readUuid);
  const std::string title = record.required(key::title, json::readString);
  const std::optional<DateTime> dueAt = record.optional(key::dueAt, readDateTime);
  const ReminderRepeatRule rule = record.required(key::repeatRule, readRule);
  const bool isCompleted = record.required(key::isCompleted, json::readBool);
  const std::optional<DateTime> snoozedUntil = record.optional(key::snoozedUntil, readDateTime);
  const DateTime createdAt = record.required(key::createdAt, readDateTime);
  return record.finish(ReminderItem(id, title, dueAt, rule, isCompleted, snoozedUntil, createdAt));
}

Result<Json> toJson(const ReminderItem& item) {
  const std::optional<std::string> createdAt = iso8601Text(item.createdAt);
  const std::optional<std::string> dueAt = item.dueAt ? iso8601Text(*item.dueAt) : std::nullopt;
  const std::optional<std::string> snoozedUntil =
      item.snoozedUntil ? iso8601Text(*item.snoozedUntil) : std::nullopt;
  if (!createdAt || (item.dueAt && !dueAt) || (item.snoozedUntil && !snoozedUntil)) {
    return Error{"A date of the reminder \"" + item.title +
                 "\" is outside the years 0000 to 9999."};
  }
  Json object = {
      {std::string(key::id), item.id.text()},
      {std::string(key::title), item.title},
      {std::string(key::repeatRule), std::string(rawValue(item.repeatRule))},
      {std::string(key::isCompleted), item.isCompleted},
      {std::string(key::createdAt), *createdAt},
  };
  if (dueAt) object[std::string(key::dueAt)] = *dueAt;
  if (snoozedUntil) object[std::string(key::snoozedUntil)] = *snoozedUntil;
  return object;
}

}  // namespace tailwick
