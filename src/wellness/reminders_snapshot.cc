#include "tailwick/wellness/reminders_snapshot.h"

#include "tailwick/json/record_reader.h"

namespace tailwick {
namespace {

namespace key {
constexpr std::string_view version = "version", dailyWaterCups = "dailyWaterCups",
                           lastWellnessDate = "lastWellnessDate", reminders = "reminders";
}

Result<std::vector<ReminderItem>> readReminders(const Json& value, const std::string& path) {
  return json::readArray(value, path, readReminderItem);
}

}  // namespace

Result<RemindersSnapshot> decodeRemindersSnapshot(std::string_view bytes) {
  Result<Json> document = json::parse(bytes);
  if (!document.ok()) return document.error();
  json::RecordReader record(*document, "");
  RemindersSnapshot snapshot;
  snapshot.version = record.required(key::version, json::readInteger);
  snapshot.dailyWaterCups = record.required(key::dailyWaterCups, json::readInteger);
  snapshot.lastWellnessDate = record.required(key::lastWellnessDate, json::readString);
  snapshot.reminders = record.required(key::reminders, readReminders);
  return record.finish(std::move(snapshot));
}

Result<std::string> encodeRemindersSnapshot(const RemindersSnapshot& snapshot) {
  Json reminders = Json::array();
  for (const ReminderItem& item : snapshot.reminders) {
    Result<Json> object = toJson(item);
    if (!object.ok()) return object.error();
    reminders.push_back(std::move(*object));
  }
  const Json document = {
      {std::string(key::version), snapshot.version},
      {std::string(key::dailyWaterCups), snapshot.dailyWaterCups},
      {std::string(key::lastWellnessDate), snapshot.lastWellnessDate},
      {std::string(key::reminders), std::move(reminders)},
  };
  return json::formatFile(document);
}

}  // namespace tailwick
