#include "settings_command.h"

#include "breed_source.h"
#include "desktop/settings/settings_app.h"
#include "option_parser.h"
#include "runtime/profile_file.h"

namespace tailwick::app {

int runSettings(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const std::optional<std::string> specDir = options.value("--spec-dir");
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());
  Result<std::filesystem::path> directory = specDirectory(specDir);
  if (!directory.ok()) return fail(streams, directory.description());
  Result<LoadedSpecs> specs = SpecLoader::load(*directory);
  if (!specs.ok()) return fail(streams, specs.description());
  if (Status ran = runSettingsApp(*specs, ProfileFile::defaultPath()); !ran.ok()) {
    return fail(streams, ran.description());
  }
  return 0;
}

}  // namespace tailwick::app
