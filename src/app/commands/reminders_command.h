// tailwick-pet reminders: the reminders store from the command line, until the pet has a
// settings window.
//   reminders list                                  the reminders as a table, in local time
//   reminders add TITLE [--at HH:MM [--daily|--weekdays] | --in MINUTES]
//   reminders done ID | snooze ID MINUTES | delete ID
//   reminders water                                 logs a cup of water
// An ID may be shortened to any prefix that only one reminder has. The store's lock file keeps
// the running pet and any number of these commands from losing each other's changes.
#pragma once

#include "command.h"
#include "tailwick/wellness/date_time.h"

namespace tailwick::app {

// Runs the command at the clock's current time.
int runReminders(const Arguments& arguments, CommandStreams& streams);

// The same at `now`, for tests.
int runRemindersAt(const Arguments& arguments, CommandStreams& streams, DateTime now);

}  // namespace tailwick::app
