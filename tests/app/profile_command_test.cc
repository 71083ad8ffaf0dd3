#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "commands/command.h"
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

class ProfileCommand : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", root.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  std::filesystem::path file() const { return root.path() / "Tailwick" / "profile.json"; }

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
      {"accessory=Crown",
       "tailwick-pet: Cannot initialize DogAccessory from invalid String value Crown for key "
       "\"accessory\".\n"},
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

TEST_F(ProfileCommand, ABrokenFileIsReportedNotReplaced) {
  root.write("Tailwick/profile.json", "{\"scale\": \"4\"}");
  const PetRun set = runPet({"profile", "set", "name=Rex"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "tailwick-pet: " + file().string() +
                         ": Expected Int value for key \"scale\" but found a string instead.\n");
  EXPECT_EQ(testing::readFile(file()), "{\"scale\": \"4\"}");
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
