#include "login_start.h"

#include <system_error>

#include "desktop/desktop_entry.h"
#include "runtime/profile_file.h"
#include "tailwick/platform/atomic_file.h"

namespace tailwick::app {
namespace {

constexpr std::string_view kTurnItOn = "tailwick-pet autostart on";
constexpr std::string_view kTurnItOff = "tailwick-pet autostart off";

// The entry as it was before a switch: its text, or nothing when there was none.
Status putBack(const std::optional<std::string>& before) {
  if (!before) return disableAutostart();
  return platform::replaceFileAtomically(autostartEntryPath(), *before);
}

}  // namespace

Result<std::filesystem::path> thisExecutable() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return Error{"cannot tell where tailwick-pet is: " + error.message()};
  return self;
}

Result<std::filesystem::path> programToStart(bool wanted) {
  if (!wanted) return std::filesystem::path();
  return thisExecutable();
}

bool loginStartEntryExists() {
  std::error_code error;
  return std::filesystem::exists(autostartEntryPath(), error);
}

Status applyLoginStart(bool wanted, const std::filesystem::path& executable) {
  return wanted ? enableAutostart(executable) : disableAutostart();
}

Status followLoginStart(bool wanted, const std::filesystem::path& executable) {
  if (wanted == loginStartEntryExists()) return success();
  return applyLoginStart(wanted, executable);
}

Status switchLoginStart(bool wanted, const std::filesystem::path& executable,
                        const std::function<Status()>& saveProfile) {
  Result<std::optional<std::string>> before = platform::readWholeFile(autostartEntryPath());
  if (!before.ok()) return before.error();
  if (Status switched = applyLoginStart(wanted, executable); !switched.ok()) return switched;
  Status saved = saveProfile();
  if (saved.ok()) return saved;
  if (Status back = putBack(*before); !back.ok()) {
    return Error{saved.description() + "; " + back.description()};
  }
  return saved;
}

std::string loginStartStatus(bool entryThere, std::optional<bool> profileSays) {
  const std::string on = "on (" + autostartEntryPath().string() + ")";
  if (!profileSays || *profileSays == entryThere) {
    return entryThere ? on : "off (turn it on with: " + std::string(kTurnItOn) + ")";
  }
  return (entryThere ? on : "off") + ", but launchAtLogin is " + (*profileSays ? "true" : "false") +
         " in the profile (to follow the profile: " +
         std::string(*profileSays ? kTurnItOn : kTurnItOff) + ")";
}

std::string loginStartStatus(const std::filesystem::path& profilePath) {
  const Result<DogProfile> profile = readProfileFile(profilePath);
  return loginStartStatus(loginStartEntryExists(),
                          profile.ok() ? std::optional(profile->launchAtLogin) : std::nullopt);
}

}  // namespace tailwick::app
