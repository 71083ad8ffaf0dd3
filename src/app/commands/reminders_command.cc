#include "reminders_command.h"

#include <algorithm>
#include <ostream>

#include "option_parser.h"
#include "tailwick/wellness/local_calendar.h"
#include "tailwick/wellness/reminders_store.h"

namespace tailwick::app {
namespace {

// An id is shown with at least this many characters, more when another id shares them.
constexpr std::size_t kShortIdLength = 8;
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::string_view kNoTime = "-";

struct Context {
  RemindersStore& store;
  CommandStreams& streams;
  DateTime now;
};

using Subcommand = int (*)(OptionParser&, Context&);

int runList(OptionParser& options, Context& context);
int runAdd(OptionParser& options, Context& context);
int runDone(OptionParser& options, Context& context);
int runSnooze(OptionParser& options, Context& context);
int runDelete(OptionParser& options, Context& context);
int runWater(OptionParser& options, Context& context);

struct SubcommandRow {
  std::string_view word;
  Subcommand run;
};

constexpr SubcommandRow kSubcommands[] = {
    {"list", runList},     {"add", runAdd},       {"done", runDone},
    {"snooze", runSnooze}, {"delete", runDelete}, {"water", runWater},
};

std::string asciiUppercased(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return upper;
}

// The title on one terminal line: control characters (line breaks, escapes) become spaces.
std::string printable(std::string_view title) {
  std::string line(title);
  std::replace_if(
      line.begin(), line.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
  return line;
}

std::string cups(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " cup" : " cups");
}

// The shortest prefix of `id` of at least kShortIdLength characters that no other id shares.
std::string shortId(const Uuid& id, const std::vector<ReminderItem>& reminders) {
  const std::string text = id.text();
  std::size_t length = kShortIdLength;
  for (const ReminderItem& other : reminders) {
    if (other.id == id) continue;
    const std::string otherText = other.id.text();
    const auto differ = std::mismatch(text.begin(), text.end(), otherText.begin()).first;
    length = std::max(length, static_cast<std::size_t>(differ - text.begin()) + 1);
  }
  return text.substr(0, std::min(length, text.size()));
}

// The one reminder whose id starts with `prefix` (in either case).
Result<ReminderItem> findByPrefix(const std::vector<ReminderItem>& reminders,
                                  std::string_view prefix) {
  if (prefix.empty()) return Error{"a reminder id cannot be empty"};
  const std::string wanted = asciiUppercased(prefix);
  std::vector<const ReminderItem*> matches;
  for (const ReminderItem& item : reminders) {
    if (item.id.text().starts_with(wanted) &&
        std::none_of(matches.begin(), matches.end(),
                     [&item](const ReminderItem* seen) { return seen->id == item.id; })) {
      matches.push_back(&item);
    }
  }
  if (matches.empty()) return Error{"no reminder has an id starting '" + std::string(prefix) + "'"};
  if (matches.size() > 1) {
    std::string quoted = "'";
    quoted += prefix;
    return Error{quoted + "' starts " + std::to_string(matches.size()) +
                 " reminder ids; give more of the id"};
  }
  return *matches.front();
}

// The single positional word a subcommand takes, then no other argument.
Result<std::string> onlyWord(OptionParser& options, std::string_view what) {
  std::vector<std::string> words = options.positionals();
  if (Status done = options.finish(); !done.ok()) return done.error();
  if (words.size() != 1) return Error{std::string(what)};
  return std::move(words.front());
}

Result<std::int64_t> parseMinutes(std::string_view text, std::string_view what) {
  Result<std::int64_t> minutes = parseInteger(text, what);
  if (!minutes.ok()) return minutes;
  if (*minutes < 0) {
    return Error{std::string(what) + " must be 0 or more: '" + std::string(text) + "'"};
  }
  return minutes;
}

// "HH:MM" on the 24-hour clock; the hour may have one digit.
Result<std::pair<int, int>> parseTimeOfDay(std::string_view text) {
  const Error bad{"--at needs a time of day as HH:MM: '" + std::string(text) + "'"};
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) {
    return bad;
  }
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string_view hourText = text.substr(0, colon), minuteText = text.substr(colon + 1);
  if (!digits(hourText) || !digits(minuteText)) return bad;
  const int hour = std::stoi(std::string(hourText)), minute = std::stoi(std::string(minuteText));
  if (hour > 23 || minute > 59) return bad;
  return std::pair{hour, minute};
}

std::string dueText(const std::optional<DateTime>& due) {
  return due ? calendar::localDateTimeText(*due) : std::string(kNoTime);
}

std::string_view stateWord(const ReminderItem& item, DateTime now) {
  if (item.isCompleted) return "done";
  if (item.isDue(now)) return "due";
  if (item.snoozedUntil) return "snoozed";
  return "pending";
}

// Reports a change that could not be written, and where an unreadable file was kept.
int finishChange(Context& context, std::optional<std::filesystem::path> setAsideBefore) {
  const std::optional<std::filesystem::path> setAside = context.store.lastSetAside();
  if (setAside && setAside != setAsideBefore) {
    context.streams.err << kErrorPrefix << "the reminders file could not be read; it was kept as "
                        << setAside->string() << '\n';
  }
  if (const std::optional<Error> failed = context.store.lastSaveError()) {
    return fail(context.streams, failed->description);
  }
  return 0;
}

void writeTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      widths[column] = std::max(widths[column], row[column].size());
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      // The last column (the title) is not padded, so no line ends in spaces.
      if (column + 1 < row.size()) line.append(widths[column] - row[column].size() + 2, ' ');
    }
    out << line << '\n';
  }
}

int runList(OptionParser& options, Context& context) {
  if (Status done = options.finish(); !done.ok()) return fail(context.streams, done.description());
  if (const std::optional<Error> problem = context.store.fileProblem()) {
    context.streams.err << kErrorPrefix << "warning: " << problem->description << '\n';
  }
  const RemindersSnapshot snapshot = context.store.snapshot(context.now);
  std::ostream& out = context.streams.out;
  if (snapshot.reminders.empty()) {
    out << "No reminders.\n";
  } else {
    std::vector<std::vector<std::string>> rows = {{"ID", "STATE", "DUE", "REPEAT", "TITLE"}};
    for (const ReminderItem& item : snapshot.reminders) {
      rows.push_back({shortId(item.id, snapshot.reminders),
                      std::string(stateWord(item, context.now)), dueText(item.effectiveDueDate()),
                      std::string(displayName(item.repeatRule)), printable(item.title)});
    }
    writeTable(out, rows);
  }
  out << "Water today: " << cups(snapshot.dailyWaterCups) << '\n';
  return 0;
}

int runAdd(OptionParser& options, Context& context) {
  const std::optional<std::string> at = options.value("--at");
  const std::optional<std::string> in = options.value("--in");
  const bool daily = options.flag("--daily");
  const bool weekdays = options.flag("--weekdays");
  Result<std::string> title = onlyWord(options, "add needs one TITLE (quote a title with spaces)");
  if (!title.ok()) return fail(context.streams, title.description());
  if (at && in) return fail(context.streams, "give --at or --in, not both");
  if (daily && weekdays) return fail(context.streams, "give --daily or --weekdays, not both");
  // A repeating reminder comes back at a clock time; a delay gives none.
  if ((daily || weekdays) && !at) {
    return fail(context.streams,
                std::string(daily ? "--daily" : "--weekdays") + " needs a time: --at HH:MM");
  }

  std::optional<DateTime> dueAt;
  if (at) {
    Result<std::pair<int, int>> time = parseTimeOfDay(*at);
    if (!time.ok()) return fail(context.streams, time.description());
    dueAt = calendar::nextTimeOfDay(context.now, time->first, time->second);
    if (!dueAt) return fail(context.streams, "the local calendar cannot place " + *at);
  } else if (in) {
    Result<std::int64_t> minutes = parseMinutes(*in, "--in");
    if (!minutes.ok()) return fail(context.streams, minutes.description());
    const auto room = (kLatestDateTime - context.now).count() / kSecondsPerMinute;
    if (*minutes > room) return fail(context.streams, "--in is too far ahead: '" + *in + "'");
    dueAt = context.now + std::chrono::minutes{*minutes};
  }
  const ReminderRepeatRule rule = daily      ? ReminderRepeatRule::daily
                                  : weekdays ? ReminderRepeatRule::weekdays
                                             : ReminderRepeatRule::none;

  const auto setAsideBefore = context.store.lastSetAside();
  const std::optional<ReminderItem> added = context.store.add(*title, dueAt, rule, context.now);
  if (!added) return fail(context.streams, "a reminder needs a title that is not blank");
  if (int status = finishChange(context, setAsideBefore); status != 0) return status;
  const RemindersSnapshot snapshot = context.store.snapshot(context.now);
  context.streams.out << "Added " << shortId(added->id, snapshot.reminders) << ": "
                      << printable(added->title) << " (due " << dueText(added->dueAt) << ", "
                      << displayName(added->repeatRule) << ")\n";
  return 0;
}

// Resolves the ID argument of done and delete against the reminders as they stand.
Result<ReminderItem> reminderArgument(OptionParser& options, Context& context,
                                      std::string_view command) {
  Result<std::string> prefix = onlyWord(options, std::string(command) + " needs one reminder ID");
  if (!prefix.ok()) return prefix.error();
  return findByPrefix(context.store.snapshot(context.now).reminders, *prefix);
}

int runDone(OptionParser& options, Context& context) {
  Result<ReminderItem> item = reminderArgument(options, context, "done");
  if (!item.ok()) return fail(context.streams, item.description());
  const auto setAsideBefore = context.store.lastSetAside();
  context.store.toggleComplete(item->id, context.now);
  if (int status = finishChange(context, setAsideBefore); status != 0) return status;

  const RemindersSnapshot snapshot = context.store.snapshot(context.now);
  const auto after = std::find_if(snapshot.reminders.begin(), snapshot.reminders.end(),
                                  [&item](const ReminderItem& r) { return r.id == item->id; });
  if (after == snapshot.reminders.end()) {
    return fail(context.streams, "the reminder " + item->id.text() + " was deleted meanwhile");
  }
  const std::string label = shortId(after->id, snapshot.reminders) + ": " + printable(after->title);
  if (!item->isCompleted && item->repeatRule != ReminderRepeatRule::none) {
    context.streams.out << "Next " << label << " (due " << dueText(after->dueAt) << ")\n";
  } else if (after->isCompleted) {
    context.streams.out << "Completed " << label << '\n';
  } else {
    context.streams.out << "Reopened " << label << '\n';
  }
  return 0;
}

int runSnooze(OptionParser& options, Context& context) {
  std::vector<std::string> words = options.positionals();
  if (Status done = options.finish(); !done.ok()) return fail(context.streams, done.description());
  if (words.size() != 2) return fail(context.streams, "snooze needs a reminder ID and MINUTES");
  Result<std::int64_t> minutes = parseMinutes(words[1], "MINUTES");
  if (!minutes.ok()) return fail(context.streams, minutes.description());
  Result<ReminderItem> item = findByPrefix(context.store.snapshot(context.now).reminders, words[0]);
  if (!item.ok()) return fail(context.streams, item.description());

  const auto setAsideBefore = context.store.lastSetAside();
  context.store.snooze(item->id, *minutes, context.now);
  if (int status = finishChange(context, setAsideBefore); status != 0) return status;
  const RemindersSnapshot snapshot = context.store.snapshot(context.now);
  const auto after = std::find_if(snapshot.reminders.begin(), snapshot.reminders.end(),
                                  [&item](const ReminderItem& r) { return r.id == item->id; });
  if (after == snapshot.reminders.end()) {
    return fail(context.streams, "the reminder " + item->id.text() + " was deleted meanwhile");
  }
  context.streams.out << "Snoozed " << shortId(after->id, snapshot.reminders) << ": "
                      << printable(after->title) << " (due " << dueText(after->snoozedUntil)
                      << ")\n";
  return 0;
}

int runDelete(OptionParser& options, Context& context) {
  Result<ReminderItem> item = reminderArgument(options, context, "delete");
  if (!item.ok()) return fail(context.streams, item.description());
  const std::string label = shortId(item->id, context.store.snapshot(context.now).reminders) +
                            ": " + printable(item->title);
  const auto setAsideBefore = context.store.lastSetAside();
  context.store.deleteReminder(item->id, context.now);
  if (int status = finishChange(context, setAsideBefore); status != 0) return status;
  context.streams.out << "Deleted " << label << '\n';
  return 0;
}

int runWater(OptionParser& options, Context& context) {
  if (Status done = options.finish(); !done.ok()) return fail(context.streams, done.description());
  const auto setAsideBefore = context.store.lastSetAside();
  const std::int64_t count = context.store.logWaterCup(context.now);
  if (int status = finishChange(context, setAsideBefore); status != 0) return status;
  context.streams.out << "Water today: " << cups(count) << '\n';
  return 0;
}

}  // namespace

int runRemindersAt(const Arguments& arguments, CommandStreams& streams, DateTime now) {
  if (arguments.size() < 2) {
    return fail(streams, "reminders needs one of: list, add, done, snooze, delete, water");
  }
  const SubcommandRow* row =
      std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                   [&arguments](const SubcommandRow& r) { return r.word == arguments[1]; });
  if (row == std::end(kSubcommands)) {
    return fail(streams, "unknown reminders command '" + arguments[1] + "'");
  }
  // The subcommand's own word stands where OptionParser expects a command word.
  OptionParser options(Arguments(arguments.begin() + 1, arguments.end()));
  RemindersStore store(RemindersStore::defaultFileURL(), now);
  Context context{store, streams, now};
  return row->run(options, context);
}

int runReminders(const Arguments& arguments, CommandStreams& streams) {
  return runRemindersAt(arguments, streams,
                        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

}  // namespace tailwick::app
