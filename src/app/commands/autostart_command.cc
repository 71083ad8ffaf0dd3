#include "autostart_command.h"

#include <filesystem>
#include <ostream>

#include "desktop/desktop_entry.h"
#include "desktop/login_start.h"
#include "option_parser.h"
#include "profile_command.h"
#include "runtime/profile_file.h"

namespace tailwick::app {

int runAutostart(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const std::vector<std::string> words = options.positionals();
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());
  if (words.size() != 1 || (words[0] != "on" && words[0] != "off")) {
    return fail(streams, "autostart takes on or off");
  }
  const bool wanted = words[0] == "on";
  const Result<std::filesystem::path> toStart = programToStart(wanted);
  if (!toStart.ok()) return fail(streams, toStart.description());
  const std::filesystem::path& program = *toStart;

  // The profile follows the entry. One that does not read is never overwritten: the entry is
  // switched all the same, since it alone decides what the session starts (and `autostart off`
  // must work before the package is removed, whatever the profile holds).
  ProfileFile profile;
  const ProfileFile::Refresh read = profile.refresh();
  const Status switched = read.problem || profile.current().launchAtLogin == wanted
                              ? applyLoginStart(wanted, program)
                              : switchLoginStart(wanted, program, [&] {
                                  DogProfile edited = profile.current();
                                  edited.launchAtLogin = wanted;
                                  return profile.save(edited);
                                });
  if (!switched.ok()) return fail(streams, switched.description());

  if (wanted) {
    streams.out << "Autostart is on: " << autostartEntryPath().string() << " starts "
                << program.string() << " with your desktop session\n";
  } else {
    streams.out << "Autostart is off\n";
  }
  if (read.problem) {
    streams.err << kErrorPrefix << "launchAtLogin is left as it is in the profile, which does not "
                << "read: " << *read.problem << '\n'
                << kErrorPrefix << kProfileResetHint << '\n';
  }
  return 0;
}

}  // namespace tailwick::app
