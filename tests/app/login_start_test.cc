/*
 * Checks that the autostart entry and the profile's launchAtLogin move together, on real files in
 * a scratch home. The first tests call the functions that write, follow, switch and describe the
 * entry; the next go through the command line with dispatch; the last run a whole pet that rereads
 * its profile. The order they hold to is entry first, profile second, with the entry put back when
 * the profile cannot be saved. A running pet acts only on a change between two good reads of the
 * file, not on the value it starts with.
 */
#include "desktop/login_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commands/command.h"
#include "desktop/desktop_entry.h"
#include "hooks/home_override.h"
#include "runtime/pet_runtime.h"
#include "runtime/profile_file.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;

// The program the entries of these tests start.
const fs::path kProgram = "/opt/tailwick/bin/tailwick-pet";

// A scratch home whose configuration folder holds the entry and the profile.
class LoginStart : public ::testing::Test {
 protected:
  fs::path entry() const { return root.path() / "config" / "autostart" / "tailwick.desktop"; }
  fs::path profile() const { return root.path() / "config" / "Tailwick" / "profile.json"; }
  // The newlines at both ends make a search match the whole line, so a longer command or another
  // key ending in Exec would not pass.
  std::string execLine(const fs::path& program) const {
    return "\nExec=" + execArgument(program.string()) + " run --desktop\n";
  }
  // The profile as the pet reads it.
  DogProfile stored() const {
    // A profile that does not read fails the test here, but the defaults are returned so that the
    // caller's comparison can still run.
    Result<DogProfile> read = readProfileFile(profile());
    EXPECT_TRUE(read.ok()) << read.description();
    return read.ok() ? *read : DogProfile{};
  }
  // A file where the folder `relative` should be: nothing can be written below it.
  fs::path block(const fs::path& relative) const { return root.write("config" / relative, ""); }

  // Declared first because the members below build their values from its path. Members are
  // destroyed in reverse order, so the overrides end before the folder object does.
  testing::TempDir root;
  const hooks::testing::HomeOverride home{root.path().string()};
  const testing::ScopedEnvironment config{"XDG_CONFIG_HOME", (root.path() / "config").string()};
  const testing::ScopedEnvironment data{"XDG_DATA_HOME", (root.path() / "data").string()};
};

TEST_F(LoginStart, AppliesWritesOrRemovesTheEntry) {
  ASSERT_TRUE(applyLoginStart(true, kProgram).ok());
  EXPECT_TRUE(loginStartEntryExists());
  EXPECT_NE(testing::readFile(entry()).find(execLine(kProgram)), std::string::npos);
  ASSERT_TRUE(applyLoginStart(false, kProgram).ok());
  EXPECT_FALSE(loginStartEntryExists());
  EXPECT_FALSE(fs::exists(entry()));
  // Off when it is off already, or when no folder could hold an entry, is not an error.
  EXPECT_TRUE(applyLoginStart(false, kProgram).ok());
  block("autostart");
  EXPECT_TRUE(applyLoginStart(false, kProgram).ok());
}

TEST_F(LoginStart, FollowingKeepsAnEntryThatIsThere) {
  ASSERT_TRUE(applyLoginStart(true, "/usr/bin/tailwick-pet").ok());
  // The entry starts another program than the one passed here. Following "on" asks only that an
  // entry is there, so the old Exec line stays.
  ASSERT_TRUE(followLoginStart(true, kProgram).ok());
  EXPECT_NE(testing::readFile(entry()).find(execLine("/usr/bin/tailwick-pet")), std::string::npos);
  ASSERT_TRUE(followLoginStart(false, kProgram).ok());
  EXPECT_FALSE(fs::exists(entry()));
  // With no entry left to keep, the same call now writes one, and this time for kProgram.
  ASSERT_TRUE(followLoginStart(true, kProgram).ok());
  EXPECT_NE(testing::readFile(entry()).find(execLine(kProgram)), std::string::npos);
}

TEST_F(LoginStart, SwitchesTheEntryBeforeTheProfile) {
  bool entryBeforeProfile = false;
  const Status switched = switchLoginStart(true, kProgram, [&] {
    // Looked at from inside the save step, since afterwards both are done and their order can no
    // longer be seen.
    entryBeforeProfile = fs::exists(entry());
    return success();
  });
  ASSERT_TRUE(switched.ok()) << switched.description();
  EXPECT_TRUE(entryBeforeProfile);
  EXPECT_TRUE(fs::exists(entry()));
}

TEST_F(LoginStart, AnEntryThatCannotBeWrittenLeavesTheProfileUnsaved) {
  block("autostart");
  bool saved = false;
  const Status switched = switchLoginStart(true, kProgram, [&] {
    saved = true;
    return success();
  });
  ASSERT_FALSE(switched.ok());
  // The text names the folder, not the entry: making the folder is the step that fails, and it
  // ends the switch before the save step is called.
  EXPECT_EQ(switched.description(), "Cannot create the folder " +
                                        (root.path() / "config" / "autostart").string() +
                                        ": Not a directory");
  EXPECT_FALSE(saved);
}

TEST_F(LoginStart, AProfileThatCannotBeSavedPutsTheEntryBack) {
  const Error unsaved{"Cannot write the profile: Read-only file system"};
  // None before: none after.
  Status switched = switchLoginStart(true, kProgram, [&] { return Status(unsaved); });
  // The whole error is compared: when the entry could be put back, the save's own error comes
  // through with nothing added.
  EXPECT_EQ(switched.error(), unsaved);
  EXPECT_FALSE(fs::exists(entry()));

  // One before, starting another program: the same text after, not a new entry.
  const std::string before = "[Desktop Entry]\nExec=/usr/bin/tailwick-pet run --desktop\n";
  root.write("config/autostart/tailwick.desktop", before);
  // Tried both ways, as each could lose the old text: turning on by writing an entry for kProgram,
  // turning off by removing the file. Comparing the full text catches a new entry as well as a
  // missing one.
  for (const bool wanted : {true, false}) {
    switched = switchLoginStart(wanted, kProgram, [&] { return Status(unsaved); });
    EXPECT_EQ(switched.error(), unsaved);
    EXPECT_EQ(testing::readFile(entry()), before);
  }

  // When even putting it back fails, both reasons are told.
  switched = switchLoginStart(false, kProgram, [&] {
    // The save step runs after the entry is switched and before it is put back, so a file placed
    // here where the folder was makes the second write fail.
    fs::remove_all(entry().parent_path());
    block("autostart");
    return Status(unsaved);
  });
  // The save's reason comes first, then the one from putting the entry back, joined by a
  // semicolon.
  EXPECT_EQ(switched.description(),
            unsaved.description + "; Cannot write " + entry().string() + ": Not a directory");
}

TEST_F(LoginStart, TheStatusSaysWhatTheEntrySaysAndWhenTheProfileDisagrees) {
  const std::string on = "on (" + entry().string() + ")";
  // The six pairs of an entry that is there or not with a profile that says true, false or
  // nothing.
  const struct {
    bool entryThere;
    std::optional<bool> profileSays;
    std::string said;
  } cases[] = {
      {true, true, on},
      {false, false, "off (turn it on with: tailwick-pet autostart on)"},
      {true, false,
       on + ", but launchAtLogin is false in the profile (to follow the profile: tailwick-pet "
            "autostart off)"},
      {false, true,
       "off, but launchAtLogin is true in the profile (to follow the profile: tailwick-pet "
       "autostart on)"},
      // A profile that does not read says nothing.
      {true, std::nullopt, on},
      {false, std::nullopt, "off (turn it on with: tailwick-pet autostart on)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.entryThere) + " " +
                 ::testing::PrintToString(c.profileSays));
    // The entry alone decides between on and off; the profile can only add the hint. The command
    // in the hint brings the entry to the profile's value, so an entry with a profile of false is
    // told "autostart off".
    EXPECT_EQ(loginStartStatus(c.entryThere, c.profileSays), c.said);
  }
}

struct Ran {
  int status;
  std::string out, err;
};

// Runs the command inside the test process, so the home and XDG folders set by the fixture hold
// for it too.
Ran runPet(const Arguments& arguments) {
  std::istringstream in;
  std::ostringstream out, err;
  CommandStreams streams{in, out, err};
  const int status = dispatch(arguments, streams);
  return {status, out.str(), err.str()};
}

// Without such a line it returns a text that equals no expected one, so the failed comparison
// shows what was missing.
std::string autostartLine() {
  const Ran status = runPet({"status"});
  EXPECT_EQ(status.status, 0) << status.err;
  std::istringstream lines(status.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Autostart: ")) return line;
  }
  return "(no Autostart line)";
}

TEST_F(LoginStart, StatusCommandShowsOneTruth) {
  const std::string on = "Autostart: on (" + entry().string() + ")";
  const std::string off = "Autostart: off (turn it on with: tailwick-pet autostart on)";
  EXPECT_EQ(autostartLine(), off);
  ASSERT_EQ(runPet({"autostart", "on"}).status, 0);
  EXPECT_EQ(autostartLine(), on);

  // A hand edit while no pet ran.
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": false})");
  EXPECT_EQ(autostartLine(), on + ", but launchAtLogin is false in the profile (to follow the "
                                  "profile: tailwick-pet autostart off)");
  ASSERT_EQ(runPet({"autostart", "off"}).status, 0);
  EXPECT_EQ(autostartLine(), off);
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": true})");
  EXPECT_EQ(autostartLine(),
            "Autostart: off, but launchAtLogin is true in the profile (to follow the profile: "
            "tailwick-pet autostart on)");
  // The command it gives settles it.
  ASSERT_EQ(runPet({"autostart", "on"}).status, 0);
  EXPECT_EQ(autostartLine(), on);

  // The entry is still there from the last command. A profile that does not read cannot disagree,
  // so the line is a plain "on" with no hint.
  root.write("config/Tailwick/profile.json", "{not json");
  EXPECT_EQ(autostartLine(), on);
}

// --- tailwick-pet autostart on|off and the profile -------------------------------------------

TEST_F(LoginStart, AutostartSetsLaunchAtLoginAndKeepsTheOtherFields) {
  root.write("config/Tailwick/profile.json", R"({"name": "Rex", "scale": 3, "breedID": "corgi"})");
  const Ran on = runPet({"autostart", "on"});
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_EQ(on.err, "");
  // The command enters the program that is running, which in this test is the test binary and not
  // kProgram.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(on.out, "Autostart is on: " + entry().string() + " starts " + self.string() +
                        " with your desktop session\n");
  EXPECT_NE(testing::readFile(entry()).find(execLine(self)), std::string::npos);
  // Built from the defaults plus the three fields of the file, then compared as a whole, so a
  // field that is lost or altered by the save shows up as well.
  DogProfile expected;
  expected.name = "Rex";
  expected.scale = 3;
  expected.breedID = "corgi";
  expected.launchAtLogin = true;
  EXPECT_EQ(stored(), expected);

  const Ran off = runPet({"autostart", "off"});
  ASSERT_EQ(off.status, 0) << off.err;
  EXPECT_EQ(off.out, "Autostart is off\n");
  EXPECT_FALSE(fs::exists(entry()));
  expected.launchAtLogin = false;
  EXPECT_EQ(stored(), expected);
}

TEST_F(LoginStart, AutostartLeavesAProfileThatDoesNotReadAsItIs) {
  // Well-formed JSON with a string where a bool belongs, so the read fails on the value and not on
  // the syntax.
  const std::string broken = R"({"launchAtLogin": "sometimes", "name": "Rex"})";
  root.write("config/Tailwick/profile.json", broken);
  // The reader's own description goes into the expected text, so the test follows its wording.
  const Result<DogProfile> problem = readProfileFile(profile());
  ASSERT_FALSE(problem.ok());
  const std::string said =
      "tailwick-pet: launchAtLogin is left as it is in the profile, which does not read: " +
      problem.description() +
      "\ntailwick-pet: run 'tailwick-pet profile reset' to move it aside and start from "
      "defaults\n";

  const Ran on = runPet({"autostart", "on"});
  // Still 0: the entry was switched as asked, and the profile left alone is only told on the error
  // stream.
  EXPECT_EQ(on.status, 0);
  EXPECT_TRUE(on.out.starts_with("Autostart is on: ")) << on.out;
  EXPECT_EQ(on.err, said);
  EXPECT_TRUE(fs::exists(entry()));
  // Compared byte for byte: saving would have replaced the user's text, and with it the name Rex,
  // by something else.
  EXPECT_EQ(testing::readFile(profile()), broken);

  const Ran off = runPet({"autostart", "off"});
  EXPECT_EQ(off.status, 0);
  EXPECT_EQ(off.out, "Autostart is off\n");
  EXPECT_EQ(off.err, said);
  EXPECT_FALSE(fs::exists(entry()));
  EXPECT_EQ(testing::readFile(profile()), broken);
}

TEST_F(LoginStart, AutostartChangesNothingWhenTheEntryCannotBeWritten) {
  root.write("config/Tailwick/profile.json", R"({"name": "Rex"})");
  block("autostart");
  const Ran on = runPet({"autostart", "on"});
  EXPECT_EQ(on.status, 1);
  EXPECT_EQ(on.out, "");
  EXPECT_EQ(on.err, "tailwick-pet: Cannot create the folder " +
                        (root.path() / "config" / "autostart").string() + ": Not a directory\n");
  // The entry is tried first, so its failure comes before any save and the file does not even gain
  // a launchAtLogin field.
  EXPECT_EQ(testing::readFile(profile()), R"({"name": "Rex"})");
}

TEST_F(LoginStart, AutostartPutsTheEntryBackWhenTheProfileCannotBeSaved) {
  // The profile's folder is a file: the profile reads as the defaults, and cannot be saved.
  const fs::path folder = block("Tailwick");
  const std::string unsaved =
      "tailwick-pet: Cannot create the folder " + folder.string() + ": Not a directory\n";
  const Ran on = runPet({"autostart", "on"});
  EXPECT_EQ(on.status, 1);
  EXPECT_EQ(on.err, unsaved);
  // The entry could be written, as only the profile's folder is blocked. It is gone again because
  // the failed save undid it.
  EXPECT_FALSE(fs::exists(entry()));

  // The profile says off already: only the entry changes.
  root.write("config/autostart/tailwick.desktop", "[Desktop Entry]\n");
  const Ran off = runPet({"autostart", "off"});
  // Success shows that no save was tried: the folder is still a file, so a save would have failed
  // as it did above.
  EXPECT_EQ(off.status, 0) << off.err;
  EXPECT_FALSE(fs::exists(entry()));
}

// --- A running pet that sees launchAtLogin change in the profile file ---------------------------

// A pet on the repository's documents with its files in the scratch folder, whose host follows a
// change of launchAtLogin as tailwick-pet's does (starting kProgram), noting each value handed.
struct RunningPet {
  // A constructor cannot return a failure, so a pet that did not start leaves runtime null; tests
  // check that before using it. One frame is run at the starting time, before any test edits the
  // file again.
  explicit RunningPet(const testing::TempDir& root) {
    RuntimeOptions options;
    options.specDirectory = TAILWICK_REPOSITORY_SPEC_DIR;
    options.socketPath = root.path() / "data" / "tailwick.sock";
    options.profilePath = root.path() / "config" / "Tailwick" / "profile.json";
    options.remindersPath = root.path() / "data" / "reminders.json";
    options.defaultsSuite = std::nullopt;
    // The callback holds this object's address, so a RunningPet has to stay where it was built.
    options.launchAtLoginChanged = [this](bool wanted) {
      handed.push_back(wanted);
      return followLoginStart(wanted, kProgram);
    };
    auto started = PetRuntime::start(events, std::move(options), now, wall);
    EXPECT_TRUE(started.ok()) << started.description();
    if (started.ok()) runtime = std::move(*started);
    if (runtime) runtime->frame(now, wall);
  }
  // The frame after the pet's next look at the profile file.
  void looksAgain() {
    // The clocks are moved by hand, so no test has to sleep. The step of 1.5 seconds is meant to
    // be long enough for the file to be looked at again.
    now += std::chrono::milliseconds(1500);
    wall += std::chrono::seconds(2);
    runtime->frame(now, wall);
  }

  // Declared before runtime, so it is destroyed after it: the pet was started on this manager.
  EventManager events;
  std::unique_ptr<PetRuntime> runtime;
  Clock::time_point now = Clock::now();
  DateTime wall = wallClock();
  // The values in the order they came. Empty means that the callback was not called at all.
  std::vector<bool> handed;
};

TEST_F(LoginStart, ARunningPetFollowsAChangeItSeesInTheFile) {
  root.write("config/Tailwick/profile.json", "{}");
  RunningPet pet(root);
  ASSERT_TRUE(pet.runtime);
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": true})");
  pet.looksAgain();
  // The file began as {}, which reads as off, so true is a change and is handed on once.
  EXPECT_EQ(pet.handed, std::vector<bool>{true});
  EXPECT_NE(testing::readFile(entry()).find(execLine(kProgram)), std::string::npos);

  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": false, "name": "Rex"})");
  pet.looksAgain();
  EXPECT_EQ(pet.handed, (std::vector<bool>{true, false}));
  EXPECT_FALSE(fs::exists(entry()));

  // Another field changing is not a change of the switch.
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": false, "name": "Rexy"})");
  pet.looksAgain();
  // The new name proves that the file was read again, so the unchanged list below is not due to a
  // missed look.
  EXPECT_EQ(pet.runtime->profile().name, "Rexy");
  EXPECT_EQ(pet.handed, (std::vector<bool>{true, false}));
  EXPECT_TRUE(pet.runtime->takeNotices().empty());
}

TEST_F(LoginStart, ARunningPetNeverSwitchesTheEntryByItselfAtStart) {
  // A stale profile (an `autostart off` went by while it did not read) does not undo it.
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": true})");
  {
    // The inner scope ends this pet before the second one starts on the same socket and files.
    RunningPet pet(root);
    ASSERT_TRUE(pet.runtime);
    pet.looksAgain();
    pet.looksAgain();
    // The profile says true and there is no entry, yet two more looks hand nothing over: the value
    // found at the start is what later reads are compared with.
    EXPECT_TRUE(pet.handed.empty());
    EXPECT_FALSE(fs::exists(entry()));
  }
  // Nor does a profile that says off remove an entry there.
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": false})");
  root.write("config/autostart/tailwick.desktop", "[Desktop Entry]\n");
  RunningPet pet(root);
  ASSERT_TRUE(pet.runtime);
  pet.looksAgain();
  EXPECT_TRUE(pet.handed.empty());
  EXPECT_EQ(testing::readFile(entry()), "[Desktop Entry]\n");
}

TEST_F(LoginStart, ARunningPetTakesNoChangeFromAFileThatDidNotRead) {
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": true})");
  RunningPet pet(root);
  ASSERT_TRUE(pet.runtime);
  // Broken and mended while the pet runs, still saying what it said: nothing changed.
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": "yes"})");
  pet.looksAgain();
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin":  true})");
  pet.looksAgain();
  // The reads went true, failed, true. Had the failed one counted as the default, false, the
  // mended file would have looked like a change and written an entry.
  EXPECT_TRUE(pet.handed.empty());
  EXPECT_FALSE(fs::exists(entry()));
}

TEST_F(LoginStart, ARunningPetStartedOnAFileThatDidNotReadStartsFromItsFirstGoodRead) {
  root.write("config/Tailwick/profile.json", "{not json");
  RunningPet pet(root);
  ASSERT_TRUE(pet.runtime);
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": true})");
  pet.looksAgain();
  // The first good read only sets the value to compare with. Measured against the default of
  // false, this true would have been handed over.
  EXPECT_TRUE(pet.handed.empty());
  EXPECT_FALSE(fs::exists(entry()));
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": false})");
  pet.looksAgain();
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": true})");
  pet.looksAgain();
  // From that true on, the two edits are real changes, and the last one writes the entry.
  EXPECT_EQ(pet.handed, (std::vector<bool>{false, true}));
  EXPECT_TRUE(fs::exists(entry()));
}

TEST_F(LoginStart, ARunningPetSaysWhenTheEntryCannotFollow) {
  root.write("config/Tailwick/profile.json", "{}");
  block("autostart");
  RunningPet pet(root);
  ASSERT_TRUE(pet.runtime);
  root.write("config/Tailwick/profile.json", R"({"launchAtLogin": true})");
  pet.looksAgain();
  // Equality with a one-element list also shows that the failure is told once. The reason after
  // the colon is the one that writing the entry gave.
  EXPECT_EQ(pet.runtime->takeNotices(),
            std::vector<std::string>{
                "launchAtLogin changed in the profile, but the autostart entry did not: Cannot "
                "create the folder " +
                (root.path() / "config" / "autostart").string() + ": Not a directory"});
  // The pet keeps the profile's new value although the entry could not follow, so the two disagree
  // from here on.
  EXPECT_TRUE(pet.runtime->profile().launchAtLogin);
}

}  // namespace
}  // namespace tailwick::app
