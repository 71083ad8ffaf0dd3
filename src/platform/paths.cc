#include "tailwick/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tailwick::platform {
namespace {

const char* nonEmptyEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

std::filesystem::path passwordDatabaseHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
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

}  // namespace tailwick::platform
