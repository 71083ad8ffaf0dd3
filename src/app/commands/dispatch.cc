#include <ostream>

#include "autostart_command.h"
#include "card_command.h"
#include "command.h"
#include "profile_command.h"
#include "reminders_command.h"
#include "render_command.h"
#include "run_command.h"
#include "settings_command.h"
#include "sheet_command.h"
#include "specs_command.h"
#include "status_command.h"
#include "tailwick/version.h"
#include "trace_command.h"

namespace tailwick::app {
namespace {

int runHelp(const Arguments&, CommandStreams& streams);

struct Command {
  std::string_view word;
  CommandHandler run;
  std::string_view usage;  // the lines of the usage text, each after "tailwick-pet "
};

// Tried in order; command words are compared exactly.
constexpr Command kCommands[] = {
    {"run", runRun, "run [--desktop|--terminal] [--spec-dir DIR]"},
    {"demo", runDemo, "demo [--terminal] [--spec-dir DIR]"},
    {"profile", runProfile, "profile [set KEY=VALUE... [--spec-dir DIR] | reset]"},
    {"settings", runSettings, "settings [--spec-dir DIR]"},
    {"specs", runSpecs, "specs [--spec-dir DIR]"},
    {"status", runStatus, "status"},
    {"autostart", runAutostart, "autostart on|off"},
    {"reminders", runReminders,
     "reminders list | water\n"
     "reminders add TITLE [--at HH:MM [--daily|--weekdays] | --in MINUTES]\n"
     "reminders done ID | snooze ID MINUTES | delete ID"},
    {"render", runRender,
     "render --out FILE [--breed ID] [--override L=#RRGGBB]... [--pose FILE] [--size N]\n"
     "render --out FILE --pixel --state S --frame I [--pupil X,Y] [--breed ID] [--override ...]\n"
     "render ... [--spec-dir DIR]"},
    {"card", runCard,
     "card --name NAME --breed ID --treats N --cups N [--sticker] [--size WxH] [--pose FILE]\n"
     "card ... --out FILE.png [--override L=#RRGGBB]... [--spec-dir DIR]"},
    {"sheet", runSheet, "sheet --out FILE [--cell N] [--spec-dir DIR]"},
    {"trace", runTrace, "trace [--seed N] [--spec-dir DIR] [--no-zoomies]"},
    {"help", runHelp, "help"},
};

// The words that ask for help, as the first argument or right after a command word.
constexpr std::string_view kHelpWords[] = {"-h", "--help"};
constexpr std::string_view kVersionWord = "--version";

bool isHelpWord(std::string_view word) {
  for (std::string_view help : kHelpWords) {
    if (word == help) return true;
  }
  return false;
}

void writeCommandLines(const Command& command, std::ostream& out) {
  std::string_view lines = command.usage;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    out << "  tailwick-pet " << lines.substr(0, end) << '\n';
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
}

void writeUsage(std::ostream& out) {
  out << "tailwick-pet \u2014 the Tailwick desktop pet\n\nUSAGE:\n";
  for (const Command& command : kCommands) writeCommandLines(command, out);
}

// One command's lines in the shape of the whole text.
void writeCommandUsage(const Command& command, std::ostream& out) {
  out << "USAGE:\n";
  writeCommandLines(command, out);
}

int runHelp(const Arguments&, CommandStreams& streams) {
  writeUsage(streams.out);
  return 0;
}

}  // namespace

int fail(CommandStreams& streams, std::string_view message) {
  streams.err << kErrorPrefix << message << '\n';
  return 1;
}

int dispatch(const Arguments& arguments, CommandStreams& streams) {
  if (arguments.empty() || isHelpWord(arguments.front())) {
    writeUsage(streams.out);
    return 0;
  }
  if (arguments.front() == kVersionWord) {
    streams.out << "tailwick-pet " << kVersion << '\n';
    return 0;
  }
  for (const Command& command : kCommands) {
    if (arguments.front() != command.word) continue;
    // Help right after the command word runs nothing, whatever the command would make of it.
    if (arguments.size() > 1 && isHelpWord(arguments[1])) {
      writeCommandUsage(command, streams.out);
      return 0;
    }
    return command.run(arguments, streams);
  }
  streams.err << kErrorPrefix << "unknown command '" << arguments.front() << "'\n";
  writeUsage(streams.err);
  return 2;
}

}  // namespace tailwick::app
