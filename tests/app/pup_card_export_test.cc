#include "desktop/pup_card_export.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick::app {
namespace {

const DateTime kNow = std::chrono::sys_days{std::chrono::year{2025} / 3 / 1} +
                      std::chrono::hours(14) + std::chrono::minutes(25) + std::chrono::seconds(30);

TEST(PupCardExport, NamesTheFileByTheLocalTime) {
  const testing::ScopedEnvironment zone("TZ", "UTC");
  EXPECT_EQ(pupCardPath("/home/rex/Pictures", kNow),
            "/home/rex/Pictures/tailwick-pup-card-20250301-142530.png");
  const testing::ScopedEnvironment tokyo("TZ", "Asia/Tokyo");
  EXPECT_EQ(pupCardPath("/p", kNow), "/p/tailwick-pup-card-20250301-232530.png");
}

TEST(PupCardExport, SavesAPictureOfTheDogIntoTheFolder) {
  const testing::ScopedEnvironment zone("TZ", "UTC");
  testing::TempDir root;
  Result<LoadedSpecs> specs = SpecLoader::load(std::filesystem::path(TAILWICK_REPOSITORY_SPEC_DIR));
  ASSERT_TRUE(specs.ok()) << specs.description();
  const BreedPreset breed = DogProfile{}.resolvedBreed(*specs);
  const auto folder = root.path() / "Pictures";
  Result<std::filesystem::path> saved = savePupCard(folder, breed, {}, PetPose{}, kNow);
  ASSERT_TRUE(saved.ok()) << saved.description();
  EXPECT_EQ(*saved, folder / "tailwick-pup-card-20250301-142530.png");
  Result<RGBAImage> image = readPNG(*saved);
  ASSERT_TRUE(image.ok()) << image.description();
  EXPECT_EQ(image->width, 512);
  EXPECT_EQ(image->height, 512);
  // The dog is there: the middle is opaque, a corner is not.
  EXPECT_EQ(image->bytes[(256 * 512 + 256) * 4 + 3], 255);
  EXPECT_EQ(image->bytes[3], 0);
}

TEST(PupCardExport, SaysWhyItCannotSave) {
  testing::TempDir root;
  const auto blocked = root.write("Pictures", "a file where the folder should be");
  Result<LoadedSpecs> specs = SpecLoader::load(std::filesystem::path(TAILWICK_REPOSITORY_SPEC_DIR));
  ASSERT_TRUE(specs.ok());
  Result<std::filesystem::path> saved =
      savePupCard(blocked, DogProfile{}.resolvedBreed(*specs), {}, PetPose{}, kNow);
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.description().find(blocked.string()), std::string::npos) << saved.description();
}

}  // namespace
}  // namespace tailwick::app
