#include "tailwick/platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tailwick::platform {
namespace {

const char* nonEmptyEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// The home folder of the current user's line in /etc/passwd
// ("name:password:uid:gid:gecos:home:shell"). The file is read directly rather than through
// getpwuid: tailwick-cli is linked statically for its start-up time, and glibc's static password
// lookup needs the shared NSS modules of the very glibc it was built with. Users known only to a
// directory service always have HOME set by login.
std::filesystem::path passwordDatabaseHome() {
  const std::string uid = std::to_string(::getuid());
  std::ifstream passwd("/etc/passwd");
  for (std::string line; std::getline(passwd, line);) {
    std::size_t fieldStart = 0;
    std::string fields[7];
    int count = 0;
    for (; count < 7; ++count) {
      const std::size_t colon = line.find(':', fieldStart);
      fields[count] = line.substr(
          fieldStart, colon == std::string::npos ? std::string::npos : colon - fieldStart);
      if (colon == std::string::npos) break;
      fieldStart = colon + 1;
    }
    if (count >= 5 && fields[2] == uid && !fields[5].empty()) return fields[5];
  }
  // With no home at all, the root folder: only an administrator can create files under it, so
  // nothing is ever sent to a socket someone else planted.
  return "/";
}

}  // namespace

std::filesystem::path homeDirectory() {
  if (const char* home = nonEmptyEnvironment("HOME")) return home;
  return passwordDatabaseHome();
}

std::filesystem::path applicationSupportDirectory() {
#ifdef __APPLE__
  return homeDirectory() / "Library" / "Application Support";
#else
  if (const char* dataHome = nonEmptyEnvironment("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
    return dataHome;
  }
  return homeDirectory() / ".local" / "share";
#endif
}

std::filesystem::path tailwickDataDirectory() { return applicationSupportDirectory() / "Tailwick"; }

std::filesystem::path configurationDirectory() {
  if (const char* configHome = nonEmptyEnvironment("XDG_CONFIG_HOME");
      configHome && *configHome == '/') {
    return configHome;
  }
  return homeDirectory() / ".config";
}

std::filesystem::path tailwickConfigDirectory() { return configurationDirectory() / "Tailwick"; }

std::filesystem::path stateDirectory() {
  if (const char* stateHome = nonEmptyEnvironment("XDG_STATE_HOME");
      stateHome && *stateHome == '/') {
    return stateHome;
  }
  return homeDirectory() / ".local" / "state";
}

}  // namespace tailwick::platform
