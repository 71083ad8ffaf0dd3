#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <sstream>

#include "commands/command.h"
#include "desktop/desktop_entry.h"
#include "runtime/profile_file.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

struct PetRun {
  int status;
  std::string out, err;
};

PetRun runPet(const Arguments& arguments) {
  std::istringstream in;
  std::ostringstream out, err;
  CommandStreams streams{in, out, err};
  const int status = dispatch(arguments, streams);
  return {status, out.str(), err.str()};
}

// A breeds document of two breeds, so the list in a refusal is known exactly.
constexpr const char* kTwoBreeds = R"({"version": 1, "breeds": [
  {"id": "shiba", "name": "Shiba", "tagline": "", "earStyle": "pointy", "tailStyle": "curled",
   "pattern": "shiba_mask", "palette": {}},
  {"id": "corgi", "name": "Corgi", "tagline": "", "earStyle": "radar", "tailStyle": "bob",
   "pattern": "corgi_bib", "palette": {}}]})";

// 2025-03-01T12:00:00Z, the time a set-aside file's name carries.
constexpr std::time_t kMarchFirstNoon = 1740830400;

class ProfileCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", root.path().c_str(), 1);
    root.write("spec/breeds.json", kTwoBreeds);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  std::filesystem::path file() const { return root.path() / "Tailwick" / "profile.json"; }
  std::string specDir() const { return (root.path() / "spec").string(); }

  // `profile set` with the two-breed document and the given assignments.
  PetRun set(std::vector<std::string> assignments) const {
    Arguments arguments{"profile", "set", "--spec-dir", specDir()};
    arguments.insert(arguments.end(), assignments.begin(), assignments.end());
    return runPet(arguments);
  }

  testing::TempDir root;
};

TEST_F(ProfileCommand, ShowsTheDefaultsWithoutAFile) {
  const PetRun shown = runPet({"profile"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(decodeDogProfile(shown.out).value(), DogProfile{});
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(ProfileCommand, SetsFieldsWithTheProfilesOwnRules) {
  const PetRun set = runPet({"profile", "set", "name=  Rex  ", "breedID=husky", "accessory=crown",
                             "scale=9", "enableSound=off", "coatPattern.spotDensity=3",
                             "coatPattern.collarCharm=bone", "pinnedMessage=Ship it"});
  ASSERT_EQ(set.status, 0) << set.err;
  const DogProfile saved = readProfileFile(file()).value();
  EXPECT_EQ(saved.name, "Rex");
  EXPECT_EQ(saved.breedID, "husky");
  EXPECT_EQ(saved.accessory, DogAccessory::crown);
  EXPECT_EQ(saved.scale, 6);
  EXPECT_FALSE(saved.enableSound);
  ASSERT_TRUE(saved.coatPattern);
  EXPECT_EQ(saved.coatPattern->spotDensity, 1.0);
  EXPECT_EQ(saved.coatPattern->collarCharm, CollarCharm::bone);
  EXPECT_EQ(decodeDogProfile(set.out).value(), saved);

  // An empty value makes an optional field absent; other fields stay as they were.
  ASSERT_EQ(runPet({"profile", "set", "pinnedMessage=", "coatPattern="}).status, 0);
  const DogProfile cleared = readProfileFile(file()).value();
  EXPECT_EQ(cleared.pinnedMessage, std::nullopt);
  EXPECT_EQ(cleared.coatPattern, std::nullopt);
  EXPECT_EQ(cleared.name, "Rex");
}

TEST_F(ProfileCommand, RefusesBadAssignmentsAndLeavesTheFileAlone) {
  ASSERT_EQ(runPet({"profile", "set", "name=Rex"}).status, 0);
  const std::string before = testing::readFile(file());
  const struct {
    const char* assignment;
    const char* error;
  } cases[] = {
      {"scale=big", "tailwick-pet: scale must be a whole number: 'big'\n"},
      {"enableSound=maybe", "tailwick-pet: enableSound takes true or false, not 'maybe'\n"},
      {"tail=long", "tailwick-pet: unknown profile key 'tail'\n"},
      {"coatPattern.stripes=1", "tailwick-pet: unknown profile key 'coatPattern.stripes'\n"},
      {"name", "tailwick-pet: expected KEY=VALUE, got 'name'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    const PetRun refused = runPet({"profile", "set", "breedID=corgi", c.assignment});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, c.error);
    EXPECT_EQ(testing::readFile(file()), before);
  }
}

TEST_F(ProfileCommand, RefusesValuesThePetWouldIgnoreAndTakesTheRest) {
  ASSERT_EQ(set({"name=Rex", "breedID=corgi"}).status, 0);
  const std::string before = testing::readFile(file());
  const struct {
    const char* assignment;
    const char* error;
  } cases[] = {
      {"breedID=poodle", "breedID must be one of: shiba, corgi"},
      {"breedID=Shiba", "breedID must be one of: shiba, corgi"},
      {"breedID=", "breedID must be one of: shiba, corgi"},
      {"nameplateMode=never", "nameplateMode must be one of: hidden, hover, always"},
      {"accessory=Crown",
       "accessory must be one of: none, glasses, bandana, crown, bowtie, headphones"},
      {"overlayLevel=top", "overlayLevel must be one of: floating, aboveFullscreen"},
      {"peekMode=automatic", "peekMode must be one of: off, left, right, bottom, auto"},
      {"keyboardTheme=light", "keyboardTheme must be one of: cream, dark, mint"},
      {"soundPack=meow", "soundPack must be one of: bark, keycaps, chimes, silent"},
      {"doneSound=ding", "doneSound must be one of: woof, bark, chime, bell, none"},
      {"earStyleOverride=lop", "earStyleOverride must be one of: pointy, radar, floppy"},
      {"tailStyleOverride=long", "tailStyleOverride must be one of: curled, bob, sweeping"},
      {"coatPattern.snoutMask=eyePatch",
       "coatPattern.snoutMask must be one of: breed_default, none, blaze, tuxedo, eye_patch"},
      {"coatPattern.pawSocks=allFour",
       "coatPattern.pawSocks must be one of: none, front, all_four"},
      {"coatPattern.collarCharm=moon",
       "coatPattern.collarCharm must be one of: tag, bone, heart, star, bell"},
      {"primaryCoatHex=#FFF", "primaryCoatHex must be a colour like #RRGGBB or #RRGGBBAA"},
      {"secondaryCoatHex=red", "secondaryCoatHex must be a colour like #RRGGBB or #RRGGBBAA"},
      {"bellyHex=#FFFFFFF", "bellyHex must be a colour like #RRGGBB or #RRGGBBAA"},
      {"darkCoatHex=E8 92 42", "darkCoatHex must be a colour like #RRGGBB or #RRGGBBAA"},
      {"collarHex=#GG0000", "collarHex must be a colour like #RRGGBB or #RRGGBBAA"},
      {"goldTagHex=-00001", "goldTagHex must be a colour like #RRGGBB or #RRGGBBAA"},
      {"coatPattern.customAccentHex=blue",
       "coatPattern.customAccentHex must be a colour like #RRGGBB or #RRGGBBAA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    // The good assignment before the bad one is not saved either.
    const PetRun refused = set({"scale=5", c.assignment});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, std::string("tailwick-pet: ") + c.error + "\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(testing::readFile(file()), before);
  }

  // What the checks allow is still taken.
  const PetRun accepted =
      set({"breedID=shiba", "peekMode=auto", "earStyleOverride=floppy", "primaryCoatHex=#e89242",
           "secondaryCoatHex=E89242", "bellyHex=#FFF5E480", "darkCoatHex= #B86624 ",
           "coatPattern.snoutMask=eye_patch", "coatPattern.customAccentHex=#2B211E"});
  ASSERT_EQ(accepted.status, 0) << accepted.err;
  EXPECT_EQ(accepted.err, "");
  const DogProfile saved = readProfileFile(file()).value();
  EXPECT_EQ(saved.peekMode, PeekMode::automatic);
  EXPECT_EQ(saved.earStyleOverride, EarStyle::floppy);
  EXPECT_EQ(saved.bellyHex, "#FFF5E480");
  ASSERT_TRUE(saved.coatPattern);
  EXPECT_EQ(saved.coatPattern->snoutMask, SnoutMaskStyle::eyePatch);
}

TEST_F(ProfileCommand, ABreedCannotBeSetWithoutTheBreedsDocument) {
  ASSERT_EQ(set({"name=Rex"}).status, 0);
  const std::string before = testing::readFile(file());
  const std::filesystem::path empty = root.path() / "empty";
  std::filesystem::create_directory(empty);
  const PetRun refused =
      runPet({"profile", "set", "--spec-dir", empty.string(), "name=Max", "breedID=corgi"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "tailwick-pet: cannot check breedID: Cannot read " +
                             (empty / "breeds.json").string() + ": No such file or directory\n");
  EXPECT_EQ(testing::readFile(file()), before);
}

TEST_F(ProfileCommand, StoresClampedValuesClampedAndSaysSo) {
  const struct {
    const char* assignment;
    const char* key;  // in the file; coat pattern fields under "coatPattern"
    Json stored;
    const char* notice;
  } cases[] = {
      {"scale=100", "scale", 6, "scale 100 is above 6; set to 6"},
      {"scale=1", "scale", 2, "scale 1 is below 2; set to 2"},
      {"opacity=7", "opacity", 1.0, "opacity 7 is above 1; set to 1"},
      {"opacity=0.1", "opacity", 0.4, "opacity 0.1 is below 0.4; set to 0.4"},
      {"zoomiesThresholdKPS=12.5", "zoomiesThresholdKPS", 9.0,
       "zoomiesThresholdKPS 12.5 is above 9; set to 9"},
      {"zoomiesThresholdKPS=-1", "zoomiesThresholdKPS", 3.0,
       "zoomiesThresholdKPS -1 is below 3; set to 3"},
      {"soundVolume=2", "soundVolume", 1.0, "soundVolume 2 is above 1; set to 1"},
      {"soundVolume=0", "soundVolume", 0.05, "soundVolume 0 is below 0.05; set to 0.05"},
      {"sleepAfterSeconds=5", "sleepAfterSeconds", 15,
       "sleepAfterSeconds 5 is below 15; set to 15"},
      {"walkiesIntervalMinutes=1", "walkiesIntervalMinutes", 5,
       "walkiesIntervalMinutes 1 is below 5; set to 5"},
      {"stretchIntervalMinutes=0", "stretchIntervalMinutes", 5,
       "stretchIntervalMinutes 0 is below 5; set to 5"},
      {"waterIntervalMinutes=-3", "waterIntervalMinutes", 5,
       "waterIntervalMinutes -3 is below 5; set to 5"},
      {"focusMinutes=0", "focusMinutes", 1, "focusMinutes 0 is below 1; set to 1"},
      {"breakMinutes=-1", "breakMinutes", 1, "breakMinutes -1 is below 1; set to 1"},
      {"coatPattern.spotDensity=3", "spotDensity", 1.0,
       "coatPattern.spotDensity 3 is above 1; set to 1"},
      {"coatPattern.spotDensity=-0.5", "spotDensity", 0.0,
       "coatPattern.spotDensity -0.5 is below 0; set to 0"},
      {"name=Sir Barksalot the Magnificent", "name", "Sir Barksalot the Ma",
       "name is longer than 20 characters; kept the first 20"},
      {"pinnedMessage= Ship it, then ship the next thing, and then the one after ", "pinnedMessage",
       "Ship it, then ship the next thing, and then the ",
       "pinnedMessage is longer than 48 characters; kept the first 48"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    const PetRun clamped = set({c.assignment});
    ASSERT_EQ(clamped.status, 0) << clamped.err;
    EXPECT_EQ(clamped.err, std::string("tailwick-pet: ") + c.notice + "\n");
    const Json saved = json::parse(testing::readFile(file())).value();
    const Json& object =
        std::string_view(c.assignment).starts_with("coatPattern.") ? saved["coatPattern"] : saved;
    EXPECT_EQ(object[c.key], c.stored);
  }

  // In range, only trimmed, or set again later in the same call: stored as the last one typed.
  const PetRun kept = set({"scale=100", "scale=6", "opacity=0.4", "name=  Rex  ",
                           "walkiesIntervalMinutes=5", "coatPattern.spotDensity=1"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.err, "");
  EXPECT_EQ(readProfileFile(file()).value().scale, 6);

  // Several clamped values are reported in the order they were typed.
  const PetRun several = set({"walkiesIntervalMinutes=1", "scale=100", "opacity=7"});
  ASSERT_EQ(several.status, 0) << several.err;
  EXPECT_EQ(several.err,
            "tailwick-pet: walkiesIntervalMinutes 1 is below 5; set to 5\n"
            "tailwick-pet: scale 100 is above 6; set to 6\n"
            "tailwick-pet: opacity 7 is above 1; set to 1\n");
}

TEST_F(ProfileCommand, ABrokenFileIsReportedWithTheWayOut) {
  root.write("Tailwick/profile.json", "{\"scale\": \"4\"}");
  const std::string expected =
      "tailwick-pet: " + file().string() +
      ": Expected Int value for key \"scale\" but found a string instead.\n"
      "tailwick-pet: run 'tailwick-pet profile reset' to move it aside and start from defaults\n";
  for (const Arguments& arguments :
       {Arguments{"profile", "set", "name=Rex"}, Arguments{"profile"}}) {
    SCOPED_TRACE(arguments.size());
    const PetRun refused = runPet(arguments);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, expected);
    EXPECT_EQ(testing::readFile(file()), "{\"scale\": \"4\"}");
  }
}

TEST_F(ProfileCommand, ResetMovesTheFileAsideAndStartsFromTheDefaults) {
  const std::filesystem::path folder = file().parent_path();
  const std::filesystem::path aside = folder / "profile.json.invalid-20250301T120000Z";
  root.write("Tailwick/profile.json.invalid-20250301T120000Z", "earlier");
  root.write("Tailwick/profile.json", "{\"scale\": \"4\"}");
  const struct timespec times[2] = {{kMarchFirstNoon, 0}, {kMarchFirstNoon, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file().c_str(), times, 0), 0);

  const PetRun reset = runPet({"profile", "reset"});
  ASSERT_EQ(reset.status, 0) << reset.err;
  EXPECT_EQ(reset.err, "");
  EXPECT_EQ(reset.out, "Moved " + file().string() + " aside to " + aside.string() +
                           "-2; the profile starts again from the defaults\n");
  EXPECT_EQ(testing::readFile(folder / "profile.json.invalid-20250301T120000Z-2"),
            "{\"scale\": \"4\"}");
  EXPECT_EQ(testing::readFile(aside), "earlier");
  EXPECT_FALSE(std::filesystem::exists(file()));

  const PetRun shown = runPet({"profile"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(decodeDogProfile(shown.out).value(), DogProfile{});
  ASSERT_EQ(set({"name=Rex"}).status, 0);
  EXPECT_EQ(readProfileFile(file()).value().name, "Rex");
}

TEST_F(ProfileCommand, ResetWorksOnAGoodFileAndWithoutOne) {
  ASSERT_EQ(set({"name=Rex"}).status, 0);
  const std::string good = testing::readFile(file());
  const PetRun reset = runPet({"profile", "reset"});
  ASSERT_EQ(reset.status, 0) << reset.err;
  ASSERT_TRUE(reset.out.starts_with("Moved " + file().string() + " aside to ")) << reset.out;
  const std::filesystem::path aside(
      reset.out.substr(reset.out.find(" aside to ") + 10,
                       reset.out.find("; the profile") - reset.out.find(" aside to ") - 10));
  EXPECT_EQ(aside.parent_path(), file().parent_path());
  EXPECT_TRUE(aside.filename().string().starts_with("profile.json.invalid-")) << aside;
  EXPECT_EQ(testing::readFile(aside), good);
  EXPECT_FALSE(std::filesystem::exists(file()));

  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(file().parent_path()),
                         std::filesystem::directory_iterator());
  };
  const auto before = entries();
  const PetRun again = runPet({"profile", "reset"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out,
            "No profile at " + file().string() + "; the profile is the defaults already\n");
  EXPECT_EQ(entries(), before);
  EXPECT_FALSE(std::filesystem::exists(file()));

  const PetRun extra = runPet({"profile", "reset", "name=Rex"});
  EXPECT_EQ(extra.status, 1);
  EXPECT_EQ(extra.err, "tailwick-pet: unexpected argument 'name=Rex'\n");
}

// --- launchAtLogin and the autostart entry ---------------------------------------------------

class ProfileLoginStart : public ProfileCommand {
 protected:
  std::filesystem::path entry() const { return root.path() / "autostart" / "tailwick.desktop"; }
  std::string execLine() const {
    return "\nExec=" + execArgument(std::filesystem::read_symlink("/proc/self/exe").string()) +
           " run --desktop\n";
  }
};

TEST_F(ProfileLoginStart, SettingLaunchAtLoginSwitchesTheEntry) {
  const PetRun on = set({"launchAtLogin=true", "name=Rex"});
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_NE(testing::readFile(entry()).find(execLine()), std::string::npos);
  EXPECT_TRUE(readProfileFile(file()).value().launchAtLogin);
  EXPECT_EQ(readProfileFile(file()).value().name, "Rex");

  const PetRun off = set({"launchAtLogin=off"});
  ASSERT_EQ(off.status, 0) << off.err;
  EXPECT_FALSE(std::filesystem::exists(entry()));
  EXPECT_FALSE(readProfileFile(file()).value().launchAtLogin);
  EXPECT_EQ(readProfileFile(file()).value().name, "Rex");

  // Setting the value the profile has already settles an entry that disagrees.
  root.write("autostart/tailwick.desktop", "[Desktop Entry]\n");
  ASSERT_EQ(set({"launchAtLogin=false"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(entry()));
}

TEST_F(ProfileLoginStart, OtherFieldsLeaveTheEntryAlone) {
  root.write("Tailwick/profile.json", R"({"launchAtLogin": true})");
  ASSERT_EQ(set({"name=Rex"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(entry()));

  const std::string kept = "[Desktop Entry]\nExec=/usr/bin/tailwick-pet run --desktop\n";
  root.write("autostart/tailwick.desktop", kept);
  ASSERT_EQ(set({"launchAtLogin=true", "scale=3"}).status, 0);
  EXPECT_NE(testing::readFile(entry()).find(execLine()), std::string::npos);
  root.write("autostart/tailwick.desktop", kept);
  ASSERT_EQ(set({"scale=2"}).status, 0);
  EXPECT_EQ(testing::readFile(entry()), kept);
}

TEST_F(ProfileLoginStart, AnEntryThatCannotBeWrittenLeavesTheProfileAsItWas) {
  root.write("Tailwick/profile.json", R"({"name": "Rex"})");
  root.write("autostart", "");  // a file where the entry's folder goes
  const PetRun on = set({"launchAtLogin=true", "scale=3"});
  EXPECT_EQ(on.status, 1);
  EXPECT_EQ(on.out, "");
  EXPECT_EQ(on.err, "tailwick-pet: Cannot create the folder " +
                        (root.path() / "autostart").string() + ": Not a directory\n");
  EXPECT_EQ(testing::readFile(file()), R"({"name": "Rex"})");
}

TEST_F(ProfileLoginStart, AProfileThatCannotBeSavedPutsTheEntryBack) {
  // The profile's folder is a file: the profile reads as the defaults, and cannot be saved.
  root.write("Tailwick", "");
  const PetRun on = set({"launchAtLogin=true"});
  EXPECT_EQ(on.status, 1);
  EXPECT_EQ(on.err, "tailwick-pet: Cannot create the folder " +
                        (root.path() / "Tailwick").string() + ": Not a directory\n");
  EXPECT_FALSE(std::filesystem::exists(entry()));
}

TEST_F(ProfileLoginStart, AProfileThatDoesNotReadIsRefusedWithTheEntryUntouched) {
  root.write("Tailwick/profile.json", "{not json");
  const PetRun on = set({"launchAtLogin=true"});
  EXPECT_EQ(on.status, 1);
  EXPECT_TRUE(on.err.ends_with(
      "tailwick-pet: run 'tailwick-pet profile reset' to move it aside and start from defaults\n"))
      << on.err;
  EXPECT_FALSE(std::filesystem::exists(entry()));
  EXPECT_EQ(testing::readFile(file()), "{not json");
}

TEST_F(ProfileLoginStart, AProfileAtAnotherPlaceLeavesTheEntryAlone) {
  const std::filesystem::path other = root.path() / "elsewhere.json";
  const PetRun on = runPet({"profile", "--file", other.string(), "set", "launchAtLogin=true"});
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_TRUE(readProfileFile(other).value().launchAtLogin);
  EXPECT_FALSE(std::filesystem::exists(entry()));
}

TEST(ProfileFile, KeepsTheLastGoodProfileAndReportsEachBadVersionOnce) {
  testing::TempDir root;
  ProfileFile file(root.path() / "profile.json");
  ProfileFile::Refresh first = file.refresh();
  EXPECT_FALSE(first.changed);  // no file: the defaults, as before
  EXPECT_EQ(first.problem, std::nullopt);

  root.write("profile.json", R"({"name": "Rex"})");
  EXPECT_TRUE(file.refresh().changed);
  EXPECT_EQ(file.current().name, "Rex");
  EXPECT_FALSE(file.refresh().changed);

  root.write("profile.json", R"({"name": 7, "padding": "so the size differs"})");
  const ProfileFile::Refresh broken = file.refresh();
  EXPECT_FALSE(broken.changed);
  ASSERT_TRUE(broken.problem);
  EXPECT_NE(broken.problem->find("Expected String value for key \"name\""), std::string::npos);
  EXPECT_EQ(file.current().name, "Rex");
  EXPECT_EQ(file.refresh().problem, std::nullopt);  // said once

  std::filesystem::remove(root.path() / "profile.json");
  EXPECT_TRUE(file.refresh().changed);
  EXPECT_EQ(file.current(), DogProfile{});
}

}  // namespace
}  // namespace tailwick::app
