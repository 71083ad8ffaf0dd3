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

PupCardContent card(const std::string& name) {
  Result<LoadedSpecs> specs = SpecLoader::load(std::filesystem::path(TAILWICK_REPOSITORY_SPEC_DIR));
  EXPECT_TRUE(specs.ok()) << specs.description();
  return {DogProfile{}.resolvedBreed(*specs), {}, PetPose{}, name, 3, 5};
}

TEST(PupCardExport, SavesTheCardIntoTheFolder) {
  const testing::ScopedEnvironment zone("TZ", "UTC");
  testing::TempDir root;
  const auto folder = root.path() / "Pictures";
  Result<std::filesystem::path> saved = savePupCard(folder, card("Mochi"), kNow);
  ASSERT_TRUE(saved.ok()) << saved.description();
  EXPECT_EQ(*saved, folder / "tailwick-pup-card-20250301-142530.png");
  Result<RGBAImage> image = readPNG(*saved);
  ASSERT_TRUE(image.ok()) << image.description();
  EXPECT_EQ(image->width, 512);
  EXPECT_EQ(image->height, 640);
  // The card fills its rounded shape; its corner outside the shape stays transparent.
  EXPECT_EQ(image->bytes[(320 * 512 + 256) * 4 + 3], 255);
  EXPECT_EQ(image->bytes[3], 0);
  // The pup's name is written on it: another name makes another picture.
  const std::optional<RGBAImage> mochi = pupCardPicture(card("Mochi"));
  const std::optional<RGBAImage> rex = pupCardPicture(card("Rex"));
  ASSERT_TRUE(mochi && rex);
  EXPECT_NE(mochi->bytes, rex->bytes);
}

TEST(PupCardExport, SaysWhyItCannotSave) {
  testing::TempDir root;
  const auto blocked = root.write("Pictures", "a file where the folder should be");
  Result<std::filesystem::path> saved = savePupCard(blocked, card("Mochi"), kNow);
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.description().find(blocked.string()), std::string::npos) << saved.description();
}

}  // namespace
}  // namespace tailwick::app
