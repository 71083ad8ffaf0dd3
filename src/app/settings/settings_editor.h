// The settings window's model: the profile being edited, saved a moment after the last edit, and
// the problem of a profile file that does not read.
//
// Edits are kept as a list until they are saved; saving reads the file again and lays them over
// what it holds then, so a change made elsewhere meanwhile (a `profile set`, another window) is
// kept for every field this window did not touch. While the file does not read, nothing is edited
// or saved: the window shows problem() and offers startFromDefaults(), which moves the bad file
// aside first, never overwriting it.
//
// "Start at login" is one switch with the autostart entry: a save that holds an edit of it
// switches the entry first (see desktop/login_start.h). When the entry cannot be written, that
// field's edits are dropped, so the field shows what the file says again, and the other edits are
// saved; when the profile cannot be saved, the entry is put back and every edit waits.
//
// No clock is read: times come in as arguments. Not thread-safe; the window keeps one on its
// loop's thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/event_manager.h"
#include "runtime/profile_file.h"
#include "settings_values.h"

namespace tailwick::app {

class SettingsEditor {
 public:
  // How long after the last edit the profile is saved.
  static constexpr Clock::duration kSaveDelay = std::chrono::milliseconds(400);

  // Reads the profile at `path` at once. With `loginStartProgram`, "Start at login" switches the
  // autostart entry too, which then starts that program; without, it is only saved.
  explicit SettingsEditor(std::filesystem::path path,
                          std::optional<std::filesystem::path> loginStartProgram = std::nullopt);

  // The profile as the window shows it: the file's with this window's edits laid over it.
  const DogProfile& profile() const { return profile_; }
  // Why the profile file does not read; while set, edits are refused and nothing is saved.
  const std::optional<std::string>& problem() const { return problem_; }
  const std::filesystem::path& path() const { return file_.path(); }

  // Applies one control's value. Fails with withControlValue()'s description, or with the
  // problem while the file does not read; the profile is unchanged then.
  Status edit(const SettingsField& field, const ControlValue& value, Clock::time_point now);
  // The dog's look back to its defaults, as one edit of each appearance field.
  Status resetAppearance(Clock::time_point now);

  // When the edits waiting are due to be saved; nothing when none wait.
  std::optional<Clock::time_point> saveDueAt() const;
  // Saves when saveDueAt() has come. Fails with the file's description; the edits stay waiting
  // and the next call tries again. An entry that cannot be switched fails it with
  // "Start at login: <the entry's description>", the other edits saved.
  Status saveIfDue(Clock::time_point now);
  // Saves any waiting edits now (the window closing).
  Status saveNow();

  // Reads the file again when nothing waits to be saved (a change made elsewhere). True when the
  // profile or the problem changed.
  bool reload();

  // Moves the unreadable file aside and starts from the defaults. Gives where the file went.
  Result<std::optional<std::filesystem::path>> startFromDefaults();

 private:
  struct Edit {
    const SettingsField* field;
    ControlValue value;
  };
  // The file's profile with every waiting edit laid over it; an edit that no longer applies is
  // dropped.
  DogProfile withEdits(DogProfile base) const;
  bool editsStartAtLogin() const;
  // Writes `saved` and makes it what the window shows; the edits no longer wait.
  Status write(const DogProfile& saved);

  ProfileFile file_;
  std::optional<std::filesystem::path> loginStartProgram_;
  DogProfile profile_;
  std::optional<std::string> problem_;
  std::vector<Edit> waiting_;
  std::optional<Clock::time_point> lastEdit_;
};

}  // namespace tailwick::app
