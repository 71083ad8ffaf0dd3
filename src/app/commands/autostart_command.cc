#include "autostart_command.h"

#include <filesystem>
#include <ostream>

#include "desktop/desktop_entry.h"
#include "option_parser.h"

namespace tailwick::app {

int runAutostart(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const std::vector<std::string> words = options.positionals();
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());
  if (words.size() != 1 || (words[0] != "on" && words[0] != "off")) {
    return fail(streams, "autostart takes on or off");
  }
  if (words[0] == "on") {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return fail(streams, "cannot tell where tailwick-pet is: " + error.message());
    if (Status written = enableAutostart(self); !written.ok()) {
      return fail(streams, written.description());
    }
    streams.out << "Autostart is on: " << autostartEntryPath().string() << " starts "
                << self.string() << " with your desktop session\n";
    return 0;
  }
  if (Status removed = disableAutostart(); !removed.ok())
    return fail(streams, removed.description());
  streams.out << "Autostart is off\n";
  return 0;
}

}  // namespace tailwick::app
