/*
 * Pins how a dog's settings travel between JSON text, the DogProfile struct and the values derived
 * from it. Decoding fills absent keys with defaults, lets older reminder keys supply newer ones,
 * trims and clamps values, and fails as a whole on a wrong type or an unknown option. Encoding is
 * checked by reading its output back. Tests of valid text go through decoded(), which expects
 * success; the failure test calls the decoder directly.
 */
#include "tailwick/profile/dog_profile.h"

#include <gtest/gtest.h>

#include "tailwick/pet/spec_loader.h"

namespace tailwick {
namespace {

// A failed decode is recorded with its text and yields a default profile, so the calling test
// carries on instead of reading a value that is not there.
DogProfile decoded(const char* text) {
  const Result<DogProfile> profile = decodeDogProfile(text);
  EXPECT_TRUE(profile.ok()) << text << ": " << profile.description();
  return profile.ok() ? *profile : DogProfile{};
}

TEST(DogProfile, AnEmptyObjectGivesTheDefaults) {
  const DogProfile profile = decoded("{}");
  EXPECT_EQ(profile, DogProfile{});
  EXPECT_EQ(profile.name, "Tailwick");
  EXPECT_EQ(profile.breedID, "shiba");
  EXPECT_EQ(profile.scale, 4);
  EXPECT_EQ(profile.nameplateMode, NameplateMode::always);
  EXPECT_EQ(profile.soundVolume, 0.55);
  EXPECT_TRUE(profile.stretchReminderEnabled);
  EXPECT_TRUE(profile.waterReminderEnabled);
  EXPECT_EQ(profile.stretchIntervalMinutes, 45);
  EXPECT_EQ(profile.waterIntervalMinutes, 45);
  EXPECT_EQ(profile.coatPattern, std::nullopt);
}

TEST(DogProfile, LegacyRemindersFollowTheWalkiesSettings) {
  // One old switch and one old interval feed both reminders. A newer key wins for its own
  // reminder: in the second case stretch is on while water stays off. An old interval of 2 is
  // raised to the minimum of 5, and a null newer key counts as absent, so 30 still applies.
  const struct {
    const char* text;
    bool stretch, water;
    std::int64_t minutes;
  } cases[] = {
      {R"({"enableWalkiesNudge": false, "walkiesIntervalMinutes": 30})", false, false, 30},
      {R"({"enableWalkiesNudge": false, "walkiesIntervalMinutes": 30,
           "stretchReminderEnabled": true})",
       true, false, 30},
      {R"({"walkiesIntervalMinutes": 2})", true, true, 5},
      {R"({"walkiesIntervalMinutes": 30, "stretchIntervalMinutes": null})", true, true, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DogProfile profile = decoded(c.text);
    EXPECT_EQ(profile.stretchReminderEnabled, c.stretch);
    EXPECT_EQ(profile.waterReminderEnabled, c.water);
    EXPECT_EQ(profile.stretchIntervalMinutes, c.minutes);
    EXPECT_EQ(profile.waterIntervalMinutes, c.minutes);
  }
}

TEST(DogProfile, ClampsIntoRange) {
  const DogProfile low = decoded(R"({"scale": 0, "opacity": 0, "zoomiesThresholdKPS": 1,
      "sleepAfterSeconds": 5, "soundVolume": 0, "walkiesIntervalMinutes": 0,
      "stretchIntervalMinutes": -3, "waterIntervalMinutes": 4, "focusMinutes": 0,
      "breakMinutes": -9})");
  EXPECT_EQ(low.scale, 2);
  EXPECT_EQ(low.displayPoints(), 88);
  EXPECT_EQ(low.opacity, 0.4);
  EXPECT_EQ(low.zoomiesThresholdKPS, 3.0);
  EXPECT_EQ(low.sleepAfterSeconds, 15);
  EXPECT_EQ(low.soundVolume, 0.05);
  EXPECT_EQ(low.walkiesIntervalMinutes, 5);
  EXPECT_EQ(low.stretchIntervalMinutes, 5);
  EXPECT_EQ(low.waterIntervalMinutes, 5);
  EXPECT_EQ(low.focusMinutes, 1);
  EXPECT_EQ(low.breakMinutes, 1);

  const DogProfile high =
      decoded(R"({"scale": 7, "opacity": 3, "zoomiesThresholdKPS": 12, "soundVolume": 2})");
  EXPECT_EQ(high.scale, 6);
  EXPECT_EQ(high.displayPoints(), 176);
  EXPECT_EQ(high.opacity, 1.0);
  EXPECT_EQ(high.zoomiesThresholdKPS, 9.0);
  EXPECT_EQ(high.soundVolume, 1.0);

  // JSON has no NaN, so this value is set in code. NaN compares false with both bounds and would
  // slip through a plain range check; normalized() turns it into the lower bound, while scale 3 is
  // in range and stays.
  DogProfile assembled;
  assembled.opacity = std::numeric_limits<double>::quiet_NaN();
  assembled.scale = 3;
  EXPECT_EQ(assembled.normalized().opacity, 0.4);
  EXPECT_EQ(assembled.normalized().displayPoints(), 108);
}

TEST(DogProfile, DisplaySizeByScale) {
  // Scales outside 2 to 6 take the nearest end. The steps are uneven, 20 points up to scale 4 and
  // 24 after it, so the sizes cannot be had from one multiplication.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{-5, 88}, {2, 88},  {3, 108}, {4, 128},
                                                         {5, 152}, {6, 176}, {40, 176}};
  for (const auto& [scale, points] : cases) EXPECT_EQ(DogProfile::displaySize(scale), points);
}

// A family emoji: one user-perceived character of five code points.
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(DogProfile, CutsNamesAndPinsByCharacters) {
  // Names keep 20 characters and pinned messages 48, counted as a reader sees them: 21 family
  // emoji are 105 code points and 378 bytes, yet exactly one emoji is dropped. A blank name falls
  // back to the default, while a blank message becomes absent.
  const struct {
    std::string text;
    std::string name;
    std::optional<std::string> pinned;
  } cases[] = {
      {R"({"name": "   "})", "Tailwick", std::nullopt},
      {R"({"name": "  Rex \n"})", "Rex", std::nullopt},
      {R"({"name": "ABCDEFGHIJKLMNOPQRSTUVWXY"})", "ABCDEFGHIJKLMNOPQRST", std::nullopt},
      {"{\"name\": \"" + repeated(kFamily, 21) + "\"}", repeated(kFamily, 20), std::nullopt},
      {R"({"pinnedMessage": "\n\n"})", "Tailwick", std::nullopt},
      {R"({"pinnedMessage": " Ship it "})", "Tailwick", "Ship it"},
      {R"({"pinnedMessage": "123456789012345678901234567890123456789012345678901234567890"})",
       "Tailwick", "123456789012345678901234567890123456789012345678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DogProfile profile = decoded(c.text.c_str());
    EXPECT_EQ(profile.name, c.name);
    EXPECT_EQ(profile.pinnedMessage, c.pinned);
  }
}

TEST(DogProfile, ACapitalisedOptionFailsTheWholeDecode) {
  // Options match by exact spelling, and one bad value fails the whole profile rather than falling
  // back to a default. An error inside a nested object names the full path, as in
  // coatPattern.pawSocks.
  const struct {
    const char* text;
    const char* description;
  } cases[] = {
      {R"({"accessory": "Crown"})",
       "Cannot initialize DogAccessory from invalid String value Crown for key \"accessory\"."},
      {R"({"scale": "4"})", "Expected Int value for key \"scale\" but found a string instead."},
      {R"({"coatPattern": {"pawSocks": "allFour"}})",
       "Cannot initialize PawSocksStyle from invalid String value allFour for key "
       "\"coatPattern.pawSocks\"."},
      {R"({"earStyleOverride": "Floppy"})",
       "Cannot initialize EarStyle from invalid String value Floppy for key "
       "\"earStyleOverride\"."},
      {"[]", "The given data was not a JSON object."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<DogProfile> profile = decodeDogProfile(c.text);
    ASSERT_FALSE(profile.ok());
    EXPECT_EQ(profile.description(), c.description);
  }
}

TEST(CoatPatternConfig, DefaultsAndClampsTheSpots) {
  // An empty object still means that a pattern is present, with its defaults; null, tested below,
  // means there is none.
  const DogProfile plain = decoded(R"({"coatPattern": {}})");
  ASSERT_TRUE(plain.coatPattern);
  EXPECT_EQ(*plain.coatPattern, CoatPatternConfig{});
  EXPECT_TRUE(plain.coatPattern->eyebrowPips);
  EXPECT_TRUE(plain.coatPattern->bellyPatch);
  EXPECT_EQ(plain.coatPattern->snoutMask, SnoutMaskStyle::breedDefault);
  EXPECT_EQ(plain.coatPattern->collarCharm, CollarCharm::tag);

  EXPECT_EQ(decoded(R"({"coatPattern": {"spotDensity": -1}})").coatPattern->spotDensity, 0.0);
  EXPECT_EQ(decoded(R"({"coatPattern": {"spotDensity": 3}})").coatPattern->spotDensity, 1.0);
  EXPECT_EQ(decoded(R"({"coatPattern": null})").coatPattern, std::nullopt);
}

TEST(DogProfile, EncodesEveryFieldAndLeavesAbsentOptionalsOut) {
  DogProfile profile;
  profile.bellyHex = "#FFFFFF";
  profile.coatPattern = CoatPatternConfig{};
  profile.coatPattern->pawSocks = PawSocksStyle::allFour;
  profile.windowOriginX = 12.5;
  const Json written = toJson(profile);
  // An empty optional writes no key, so 56 falls to 46 here. A new field changes the 56 and, if it
  // is an optional left unset, the 10 as well.
  EXPECT_EQ(written.size(), 56u - 10u);  // 13 optionals, 3 of them set
  EXPECT_FALSE(written.contains("pinnedMessage"));
  EXPECT_EQ(written["coatPattern"]["pawSocks"], "all_four");
  EXPECT_EQ(written["coatPattern"].size(), 8u);
  EXPECT_EQ(written["peekMode"], "off");
  // Comparing the whole struct catches a field that is written but not read back, as long as its
  // value differs from the default.
  EXPECT_EQ(readDogProfile(written).value(), profile);

  profile.peekMode = PeekMode::automatic;
  EXPECT_EQ(toJson(profile)["peekMode"], "auto");
  EXPECT_EQ(readDogProfile(toJson(profile)).value().peekMode, PeekMode::automatic);
}

TEST(DogProfile, PaletteOverridesHoldTheColoursThatAreSet) {
  DogProfile profile;
  profile.bellyHex = "#FFFFFF";
  EXPECT_EQ(profile.paletteOverrides(), (std::map<std::string, std::string>{{"B", "#FFFFFF"}}));
  profile.primaryCoatHex = "#000000";
  // Colours are handed on as text without being checked, and unset ones leave no entry.
  profile.goldTagHex = "nonsense";
  EXPECT_EQ(
      profile.paletteOverrides(),
      (std::map<std::string, std::string>{{"B", "#FFFFFF"}, {"G", "nonsense"}, {"P", "#000000"}}));
}

TEST(DogProfile, ResettingAppearanceKeepsWhoTheDogIs) {
  // Name, scale, breed and nameplate mode all start away from their defaults, so a reset field and
  // a kept one cannot look alike.
  DogProfile rex = decoded(R"({"name": "Rex", "scale": 6, "accessory": "crown",
      "keyboardTheme": "mint", "clickThrough": true, "breedID": "husky",
      "earStyleOverride": "floppy", "collarHex": "#123456", "defaultFacingRight": false,
      "opacity": 0.5, "nameplateMode": "hover"})");
  const DogProfile reset = rex.resettingAppearance();
  EXPECT_EQ(reset.name, "Rex");
  EXPECT_EQ(reset.scale, 4);
  EXPECT_EQ(reset.accessory, DogAccessory::none);
  EXPECT_EQ(reset.keyboardTheme, KeyboardTheme::cream);
  EXPECT_TRUE(reset.clickThrough);
  EXPECT_EQ(reset.breedID, "shiba");
  EXPECT_EQ(reset.earStyleOverride, std::nullopt);
  EXPECT_EQ(reset.collarHex, std::nullopt);
  EXPECT_TRUE(reset.defaultFacingRight);
  EXPECT_EQ(reset.opacity, 0.5);
  EXPECT_EQ(reset.nameplateMode, NameplateMode::hover);
}

TEST(DogProfile, ResolvesTheBreedWithItsOverrides) {
  LoadedSpecs specs;
  // The two presets differ in each field the checks read, so a value taken from the wrong one
  // shows. Ears and palette have no override below and must come from the corgi.
  specs.breeds = {
      BreedPreset{"shiba", "Shiba", "t", EarStyle::pointy, TailStyle::curled, "shiba_mask", {}},
      BreedPreset{
          "corgi", "Corgi", "t", EarStyle::radar, TailStyle::bob, "corgi_bib", {{"P", "#DE8A3E"}}},
  };
  DogProfile profile;
  profile.breedID = "corgi";
  profile.tailStyleOverride = TailStyle::sweeping;
  profile.patternOverride = "tuxedo";
  const BreedPreset breed = profile.resolvedBreed(specs);
  EXPECT_EQ(breed.id, "corgi");
  EXPECT_EQ(breed.earStyle, EarStyle::radar);
  EXPECT_EQ(breed.tailStyle, TailStyle::sweeping);
  EXPECT_EQ(breed.pattern, "tuxedo");
  EXPECT_EQ(breed.palette, specs.breeds[1].palette);

  // An unknown breed falls back instead of failing. Here shiba is both the first preset and the
  // default id, so the test does not tell which of the two decides.
  profile.breedID = "poodle";
  EXPECT_EQ(profile.resolvedBreed(specs).id, "shiba");
}

TEST(ProfileOptions, RawValuesAndDisplayNames) {
  EXPECT_EQ(rawValue(SnoutMaskStyle::eyePatch), "eye_patch");
  EXPECT_EQ(displayName(SnoutMaskStyle::eyePatch), "Pirate Eye Patch");
  EXPECT_EQ(displayName(OverlayLevel::aboveFullscreen), "Above Fullscreen & Dock");
  EXPECT_EQ(optionFromRaw<PawSocksStyle>("all_four"), PawSocksStyle::allFour);
  EXPECT_EQ(optionFromRaw<PawSocksStyle>("allFour"), std::nullopt);
  EXPECT_EQ(optionFromRaw<PeekMode>("auto"), PeekMode::automatic);
  // Must hold before index 4 is read. Positions are checked too, so reordering the options can
  // break these lines.
  ASSERT_EQ(allCases<DoneSoundChoice>().size(), 5u);
  EXPECT_EQ(allCases<DoneSoundChoice>()[4].displayName, "Silent");
  EXPECT_EQ(allCases<CollarCharm>()[1].value, CollarCharm::bone);
}

}  // namespace
}  // namespace tailwick
