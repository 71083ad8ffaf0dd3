/*
 * Holds the settings window's edits as a replayable list beside the profile they produce. An edit
 * changes the shown profile at once and joins the list; a save refreshes the file, replays the
 * list over its contents, writes the result and empties the list. Both the reload and the save
 * timer go by whether that list is empty.
 */
#include "settings_editor.h"

#include <algorithm>
#include <utility>

#include "desktop/login_start.h"

namespace tailwick::app {
namespace {

// A reset of the appearance is stored with a null field, hence the first test.
bool isStartAtLogin(const SettingsField* field) { return field && field->key == kLaunchAtLoginKey; }

}  // namespace

SettingsEditor::SettingsEditor(std::filesystem::path path,
                               std::optional<std::filesystem::path> loginStartProgram)
    : file_(std::move(path)), loginStartProgram_(std::move(loginStartProgram)) {
  reload();
}

DogProfile SettingsEditor::withEdits(DogProfile base) const {
  // Replayed in the order made: a later edit of a field wins, and a reset undoes the appearance
  // edits before it but not those after.
  for (const Edit& edit : waiting_) {
    if (!edit.field) {
      base = base.resettingAppearance();
    } else if (Result<DogProfile> edited = withControlValue(base, *edit.field, edit.value);
               edited.ok()) {
      base = std::move(*edited);
    }
  }
  return base;
}

bool SettingsEditor::editsStartAtLogin() const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [](const Edit& edit) { return isStartAtLogin(edit.field); });
}

Status SettingsEditor::edit(const SettingsField& field, const ControlValue& value,
                            Clock::time_point now) {
  if (problem_) return Error{*problem_};
  Result<DogProfile> edited = withControlValue(profile_, field, value);
  if (!edited.ok()) return edited.error();
  profile_ = std::move(*edited);
  // The field's address is kept until the save, so it must outlive the wait, as the rows of the
  // settings table do.
  waiting_.push_back({&field, value});
  lastEdit_ = now;
  return success();
}

Status SettingsEditor::resetAppearance(Clock::time_point now) {
  if (problem_) return Error{*problem_};
  profile_ = profile_.resettingAppearance();
  waiting_.push_back({nullptr, false});
  lastEdit_ = now;
  return success();
}

std::optional<Clock::time_point> SettingsEditor::saveDueAt() const {
  if (waiting_.empty() || !lastEdit_) return std::nullopt;
  // Counted from the last edit: edits at 1000 ms and 1300 ms are saved together at 1700 ms.
  return *lastEdit_ + kSaveDelay;
}

Status SettingsEditor::saveIfDue(Clock::time_point now) {
  const std::optional<Clock::time_point> due = saveDueAt();
  if (!due || now < *due) return success();
  return saveNow();
}

Status SettingsEditor::saveNow() {
  if (waiting_.empty()) return success();
  if (ProfileFile::Refresh read = file_.refresh(); read.problem) {
    // Broken since it was read: kept as it is, and the edits wait for "Start from defaults".
    problem_ = read.problem;
    return Error{*problem_};
  }
  const DogProfile saved = withEdits(file_.current());
  if (!loginStartProgram_ || !editsStartAtLogin()) return write(saved);

  bool profileTried = false;
  const Status switched = switchLoginStart(saved.launchAtLogin, *loginStartProgram_, [&] {
    profileTried = true;
    return write(saved);
  });
  // If the callback ran, write() has settled the list already: emptied on success, kept on
  // failure. If it never ran, the entry could not be switched.
  if (switched.ok() || profileTried) return switched;
  // The entry stayed as it was: so does the field, and the rest is saved.
  std::erase_if(waiting_, [](const Edit& edit) { return isStartAtLogin(edit.field); });
  // The lookup is not checked for null, so the table must keep a row with this key.
  const Error entryProblem{std::string(findSettingsField(kLaunchAtLoginKey)->label) + ": " +
                           switched.description()};
  const DogProfile rest = withEdits(file_.current());
  if (waiting_.empty()) {
    profile_ = rest;
  } else if (Status written = write(rest); !written.ok()) {
    // The remaining edits still wait, and the window goes on showing them, without the dropped
    // one.
    profile_ = rest;
    return Error{entryProblem.description + "; " + written.description()};
  }
  return entryProblem;
}

Status SettingsEditor::write(const DogProfile& saved) {
  if (Status written = file_.save(saved); !written.ok()) return written;
  profile_ = saved;
  waiting_.clear();
  return success();
}

bool SettingsEditor::reload() {
  // Taking the file's profile now would hide the waiting edits; the next save merges the two
  // instead.
  if (!waiting_.empty()) return false;
  const ProfileFile::Refresh read = file_.refresh();
  if (!read.reread) return false;
  // While the file does not read, the window shows the last profile read (or the defaults).
  const bool changed = !(profile_ == file_.current()) || problem_ != read.problem;
  problem_ = read.problem;
  profile_ = file_.current();
  return changed;
}

Result<std::optional<std::filesystem::path>> SettingsEditor::startFromDefaults() {
  Result<std::optional<std::filesystem::path>> moved = resetProfileFile(file_.path());
  if (!moved.ok()) return moved;
  // Cleared here because reload() returns early while edits wait; those are then laid over the
  // defaults at the next save.
  problem_.reset();
  reload();
  return moved;
}

}  // namespace tailwick::app
