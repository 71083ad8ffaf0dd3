/*
 * Exercises the settings editor against real files in a scratch folder: edits change its profile
 * at once, wait for a delay, and are then merged into the file on disk. Time is passed in as a
 * value, so deadlines are checked without sleeping. The first fixture reads results back from the
 * file instead of trusting the editor's own copy. The second derives from it, points
 * XDG_CONFIG_HOME into the same folder and covers the autostart entry, which is saved together
 * with the profile, including what is undone when one of the two writes fails.
 */
#include "settings/settings_editor.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

using namespace std::chrono_literals;

// The lookup result is dereferenced unchecked, so the key must be one the settings table knows.
const SettingsField& field(std::string_view key) { return *findSettingsField(key); }

class SettingsEditorTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return root.path() / "Tailwick" / "profile.json"; }
  // The stored profile, as the pet would read it.
  DogProfile stored() const {
    // A failed read is recorded and the defaults are returned, so the test carries on without
    // dereferencing a failed result. ASSERT_TRUE cannot be used here, because it returns void.
    Result<DogProfile> read = readProfileFile(file());
    EXPECT_TRUE(read.ok()) << read.description();
    return read.ok() ? *read : DogProfile{};
  }
  // The files beside the profile whose names start with "profile.json.invalid-".
  std::vector<std::filesystem::path> setAside() const {
    std::vector<std::filesystem::path> found;
    // The iterator throws when the profile's folder does not exist, so call this only once
    // something has created it. The order of entries is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
      if (entry.path().filename().string().starts_with("profile.json.invalid-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  testing::TempDir root;
  // A fixed instant: deadlines are exact sums from it and do not depend on how fast the test runs.
  const Clock::time_point start = Clock::time_point{} + 1h;
};

TEST_F(SettingsEditorTest, SavesAMomentAfterTheLastEdit) {
  SettingsEditor editor(file());
  EXPECT_FALSE(editor.saveDueAt());
  ASSERT_TRUE(editor.edit(field("scale"), 6.0, start).ok());
  ASSERT_TRUE(editor.edit(field("breedID"), std::string("corgi"), start + 100ms).ok());
  EXPECT_EQ(editor.profile().scale, 6);
  // The second edit restarts the delay: the save is due kSaveDelay after start + 100ms, not after
  // start.
  EXPECT_EQ(editor.saveDueAt(), start + 100ms + SettingsEditor::kSaveDelay);

  // One millisecond early counts as success but writes nothing; the deadline itself, in the next
  // call, is already due.
  ASSERT_TRUE(editor.saveIfDue(start + 100ms + SettingsEditor::kSaveDelay - 1ms).ok());
  EXPECT_FALSE(std::filesystem::exists(file()));
  ASSERT_TRUE(editor.saveIfDue(start + 100ms + SettingsEditor::kSaveDelay).ok());
  EXPECT_EQ(stored().scale, 6);
  EXPECT_EQ(stored().breedID, "corgi");
  EXPECT_FALSE(editor.saveDueAt());
}

TEST_F(SettingsEditorTest, KeepsAChangeMadeElsewhereToAnotherField) {
  SettingsEditor editor(file());
  ASSERT_TRUE(editor.edit(field("accessory"), std::string("crown"), start).ok());
  DogProfile elsewhere;
  elsewhere.name = "Rex";
  // Both sides now change the accessory, while the name changes in the file alone. The save must
  // therefore settle a conflict, where the waiting crown beats the bowtie, and also pick up "Rex".
  elsewhere.accessory = DogAccessory::bowtie;
  ASSERT_TRUE(ProfileFile(file()).save(elsewhere).ok());

  EXPECT_FALSE(editor.reload());  // an edit waits: the window keeps what it shows
  ASSERT_TRUE(editor.saveNow().ok());
  EXPECT_EQ(stored().name, "Rex");
  EXPECT_EQ(stored().accessory, DogAccessory::crown);
  // Saving also brings the merged result back into the editor, so it now shows the name it never
  // edited.
  EXPECT_EQ(editor.profile(), stored());

  DogProfile later = stored();
  later.scale = 2;
  ASSERT_TRUE(ProfileFile(file()).save(later).ok());
  EXPECT_TRUE(editor.reload());  // nothing waits: the window follows the file
  EXPECT_EQ(editor.profile().scale, 2);
}

TEST_F(SettingsEditorTest, ResetsTheLookAndKeepsTheRest) {
  SettingsEditor editor(file());
  for (const auto& [key, value] : std::initializer_list<std::pair<std::string_view, ControlValue>>{
           {"name", std::string("Rex")},
           {"scale", 6.0},
           {"accessory", std::string("crown")},
           {"keyboardTheme", std::string("mint")},
           {"clickThrough", true}}) {
    ASSERT_TRUE(editor.edit(field(key), value, start).ok());
  }
  // The edits are still unsaved here, so the reset has to override waiting values: scale goes from
  // 6 back to 4, while the name and clickThrough edits survive to the save.
  ASSERT_TRUE(editor.resetAppearance(start + 1s).ok());
  ASSERT_TRUE(editor.saveNow().ok());
  const DogProfile saved = stored();
  EXPECT_EQ(saved.name, "Rex");
  EXPECT_EQ(saved.scale, 4);
  EXPECT_EQ(saved.accessory, DogAccessory::none);
  EXPECT_EQ(saved.keyboardTheme, KeyboardTheme::cream);
  EXPECT_TRUE(saved.clickThrough);
}

TEST_F(SettingsEditorTest, ABadFileIsShownAndMovedAsideOnlyOnRequest) {
  // Well-formed JSON with a value that is not accepted: the accessory is spelled "crown" in lower
  // case elsewhere.
  const std::string broken = R"({"accessory": "Crown"})";
  root.write("Tailwick/profile.json", broken);
  SettingsEditor editor(file());
  ASSERT_TRUE(editor.problem());
  EXPECT_NE(editor.problem()->find("profile.json"), std::string::npos) << *editor.problem();

  // A refused edit must not be queued either, or the save below would have something to write over
  // the broken file.
  EXPECT_FALSE(editor.edit(field("scale"), 6.0, start).ok());
  EXPECT_FALSE(editor.saveDueAt());
  ASSERT_TRUE(editor.saveNow().ok());  // nothing waits, nothing written
  EXPECT_FALSE(editor.reload());
  EXPECT_EQ(testing::readFile(file()), broken);
  EXPECT_TRUE(setAside().empty());

  Result<std::optional<std::filesystem::path>> moved = editor.startFromDefaults();
  ASSERT_TRUE(moved.ok()) << moved.description();
  // Two layers: the Result tells whether the call worked, the optional inside it whether a file
  // was moved. Hence **moved for the path.
  ASSERT_TRUE(*moved);
  EXPECT_EQ(testing::readFile(**moved), broken);
  EXPECT_EQ(setAside(), std::vector<std::filesystem::path>{**moved});
  EXPECT_FALSE(editor.problem());
  EXPECT_EQ(editor.profile(), DogProfile{});
  ASSERT_TRUE(editor.edit(field("scale"), 6.0, start).ok());
  ASSERT_TRUE(editor.saveNow().ok());
  EXPECT_EQ(stored().scale, 6);
}

TEST_F(SettingsEditorTest, AFileBrokenWhileEditsWaitIsNotOverwritten) {
  SettingsEditor editor(file());
  ASSERT_TRUE(editor.edit(field("scale"), 5.0, start).ok());
  const std::string broken = "{ not json";
  root.write("Tailwick/profile.json", broken);
  // Relies on kSaveDelay being no longer than one second; with a longer delay nothing would be due
  // and the call would not fail.
  EXPECT_FALSE(editor.saveIfDue(start + 1s).ok());
  EXPECT_EQ(testing::readFile(file()), broken);
  ASSERT_TRUE(editor.problem());

  // Starting over keeps the waiting edit and lays it over the defaults.
  ASSERT_TRUE(editor.startFromDefaults().ok());
  ASSERT_TRUE(editor.saveNow().ok());
  EXPECT_EQ(stored().scale, 5);
  EXPECT_EQ(setAside().size(), 1u);
}

// --- "Start at login" and the autostart entry --------------------------------------------------

// The editor with this user's configuration folder in the scratch folder, as the window makes it.
class StartAtLoginTest : public SettingsEditorTest {
 protected:
  std::filesystem::path entry() const { return root.path() / "autostart" / "tailwick.desktop"; }
  SettingsEditor editor() const { return SettingsEditor(file(), kProgram); }

  const std::filesystem::path kProgram = "/opt/tailwick/bin/tailwick-pet";
  // The base class's root is constructed before this member and destroyed after it, so the path is
  // valid for as long as the variable is set.
  const testing::ScopedEnvironment config{"XDG_CONFIG_HOME", root.path().string()};
};

TEST_F(StartAtLoginTest, SavingTheSwitchWritesOrRemovesTheEntry) {
  SettingsEditor window = editor();
  ASSERT_TRUE(window.edit(field("launchAtLogin"), true, start).ok());
  ASSERT_TRUE(window.edit(field("name"), std::string("Rex"), start).ok());
  EXPECT_FALSE(std::filesystem::exists(entry()));  // not before the save
  ASSERT_TRUE(window.saveIfDue(start + SettingsEditor::kSaveDelay).ok());
  // The newlines at both ends make this match a whole line, so an extra argument would fail the
  // test.
  EXPECT_NE(
      testing::readFile(entry()).find("\nExec=/opt/tailwick/bin/tailwick-pet run --desktop\n"),
      std::string::npos);
  EXPECT_TRUE(stored().launchAtLogin);
  EXPECT_EQ(stored().name, "Rex");

  ASSERT_TRUE(window.edit(field("launchAtLogin"), false, start + 1s).ok());
  ASSERT_TRUE(window.saveNow().ok());
  EXPECT_FALSE(std::filesystem::exists(entry()));
  EXPECT_FALSE(stored().launchAtLogin);
}

TEST_F(StartAtLoginTest, OtherFieldsLeaveTheEntryAlone) {
  // The stored switch is on but no entry exists. Saving another field must not create one: the
  // entry follows an edit of the switch, not its stored value.
  root.write("Tailwick/profile.json", R"({"launchAtLogin": true})");
  SettingsEditor window = editor();
  ASSERT_TRUE(window.edit(field("scale"), 5.0, start).ok());
  ASSERT_TRUE(window.saveNow().ok());
  EXPECT_EQ(stored().scale, 5);
  EXPECT_FALSE(std::filesystem::exists(entry()));
}

TEST_F(StartAtLoginTest, WithoutAProgramOnlyTheProfileChanges) {
  SettingsEditor window(file());
  ASSERT_TRUE(window.edit(field("launchAtLogin"), true, start).ok());
  ASSERT_TRUE(window.saveNow().ok());
  EXPECT_TRUE(stored().launchAtLogin);
  EXPECT_FALSE(std::filesystem::exists(entry()));
}

TEST_F(StartAtLoginTest, AnEntryThatCannotBeWrittenPutsTheSwitchBackAndSavesTheRest) {
  root.write("autostart", "");  // a file where the entry's folder goes
  SettingsEditor window = editor();
  ASSERT_TRUE(window.edit(field("launchAtLogin"), true, start).ok());
  ASSERT_TRUE(window.edit(field("scale"), 6.0, start).ok());
  // A failed status does not mean that nothing was saved: the scale still reaches the file, and
  // just the switch is dropped.
  const Status saved = window.saveNow();
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.description(), "Start at login: Cannot create the folder " +
                                     (root.path() / "autostart").string() + ": Not a directory");
  EXPECT_FALSE(stored().launchAtLogin);
  EXPECT_EQ(stored().scale, 6);
  EXPECT_FALSE(window.profile().launchAtLogin);
  EXPECT_EQ(window.profile(), stored());
  EXPECT_FALSE(window.saveDueAt());  // nothing left waiting to fail again

  // Only the switch was edited: nothing else is written.
  ASSERT_TRUE(window.edit(field("launchAtLogin"), true, start + 1s).ok());
  const std::string before = testing::readFile(file());
  EXPECT_FALSE(window.saveNow().ok());
  EXPECT_EQ(testing::readFile(file()), before);
  EXPECT_FALSE(window.profile().launchAtLogin);
}

TEST_F(StartAtLoginTest, AProfileThatCannotBeSavedPutsTheEntryBackAndTheEditsWait) {
  // The Exec path differs from kProgram, so an entry generated anew could not pass for the old one
  // put back.
  const std::string kept = "[Desktop Entry]\nExec=/usr/bin/tailwick-pet run --desktop\n";
  root.write("autostart/tailwick.desktop", kept);
  root.write("Tailwick", "");  // the profile reads as the defaults, and cannot be saved
  SettingsEditor window = editor();
  ASSERT_TRUE(window.edit(field("launchAtLogin"), true, start).ok());
  // The last value counts. The switch ends off, which is already the default, yet the save still
  // has to remove the existing entry.
  ASSERT_TRUE(window.edit(field("launchAtLogin"), false, start).ok());
  const Status saved = window.saveNow();
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.description(), "Cannot create the folder " + (root.path() / "Tailwick").string() +
                                     ": Not a directory");
  EXPECT_EQ(testing::readFile(entry()), kept);
  // Unlike a failed entry, which drops the switch's edit, a failed profile write keeps the edits
  // for another try.
  EXPECT_TRUE(window.saveDueAt());

  // Once the folder can be written, the next save does both.
  std::filesystem::remove(root.path() / "Tailwick");
  // No edit is repeated here; the one kept from the failed save is enough to remove the entry and
  // write the profile.
  ASSERT_TRUE(window.saveNow().ok());
  EXPECT_FALSE(std::filesystem::exists(entry()));
  EXPECT_FALSE(stored().launchAtLogin);
}

}  // namespace
}  // namespace tailwick::app
