/*
 * Checks that the pose and look built for the settings preview follow the profile they are given.
 * One test compares the fields of the pose with a dressed profile for each mood. The other loads
 * the specs, sends the look and an idle pose through the renderer and compares whole RGBA buffers.
 */
#include "settings/settings_preview.h"

#include <gtest/gtest.h>

#include "settings/settings_values.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

constexpr std::int64_t kPreviewSide = 96;

// A profile that dresses its dog in every way the preview shows.
DogProfile dressedProfile() {
  DogProfile profile;
  profile.accessory = DogAccessory::crown;
  profile.keyboardTheme = KeyboardTheme::mint;
  profile.defaultFacingRight = false;
  profile.showGroundShadow = false;
  // The sock style lives in the optional coat pattern, so setting it through its field also
  // creates the pattern. If that fails, the profile goes back without socks and the check on the
  // pose's coat pattern ends the test.
  Result<DogProfile> withSocks = withControlValue(
      profile, *findSettingsField("coatPattern.pawSocks"), std::string("all_four"));
  EXPECT_TRUE(withSocks.ok()) << withSocks.description();
  return withSocks.ok() ? *withSocks : profile;
}

TEST(SettingsPreview, DressesEachMoodAsTheProfileDoes) {
  DogProfile profile = dressedProfile();
  for (const PreviewMoodRow& row : kPreviewMoods) {
    SCOPED_TRACE(row.label);
    const PetPose pose = previewPose(profile, row.mood);
    EXPECT_EQ(pose.expression, row.expression);
    EXPECT_EQ(pose.accessory, DogAccessory::crown);
    EXPECT_EQ(pose.keyboardTheme, KeyboardTheme::mint);
    EXPECT_FALSE(pose.facingRight);
    EXPECT_FALSE(pose.showGroundShadow);
    ASSERT_TRUE(pose.coatPattern);
    EXPECT_EQ(pose.coatPattern->pawSocks, PawSocksStyle::allFour);
  }
  EXPECT_EQ(previewPose(profile, PreviewMood::typing).keyboardProgress, 1);
  EXPECT_EQ(previewPose(profile, PreviewMood::sleeping).sleepCurl, 1);
  // The same mood now gives progress 0 instead of 1, because the typing pose has to respect a
  // hidden keyboard.
  profile.showMiniKeyboard = false;
  EXPECT_EQ(previewPose(profile, PreviewMood::typing).keyboardProgress, 0);
}

TEST(SettingsPreview, AColourOrStyleChangeChangesThePicture) {
  Result<LoadedSpecs> specs = SpecLoader::load(TAILWICK_REPOSITORY_SPEC_DIR);
  ASSERT_TRUE(specs.ok()) << specs.description();
  const ChibiDogRenderer renderer;
  const auto picture = [&](const DogProfile& profile) {
    const PreviewLook look = previewLook(profile, *specs);
    return renderer
        .renderRGBA(look.breed, look.paletteOverrides, previewPose(profile, PreviewMood::idle),
                    kPreviewSide)
        .rgba;
  };
  const DogProfile plain;
  DogProfile black = plain;
  black.primaryCoatHex = "#000000";
  DogProfile floppy = plain;
  floppy.earStyleOverride = EarStyle::floppy;
  DogProfile corgi = plain;
  corgi.breedID = "corgi";
  // Equal profiles must give equal bytes first, or the differences below would prove nothing about
  // the changed member.
  EXPECT_EQ(picture(plain), picture(DogProfile{}));
  EXPECT_NE(picture(black), picture(plain));
  EXPECT_NE(picture(floppy), picture(plain));
  EXPECT_NE(picture(corgi), picture(plain));
}

}  // namespace
}  // namespace tailwick::app
