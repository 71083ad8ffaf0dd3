/*
 * Checks the table that ties each settings control to a profile member, and the conversions in
 * both directions. A key finds its field, controlValue reads the profile through it, and
 * withControlValue returns an edited copy or an error. The profile's JSON serves as the
 * independent record of which members exist and what was stored. The remaining tests cover ranges,
 * choices and keyboard mnemonics, which are derived from the same fields.
 */
#include "settings/settings_values.h"

#include <gtest/gtest.h>

#include <set>

namespace tailwick::app {
namespace {

// An unknown key fails the test without ending it, so a reference must still be returned. The
// fallback is static because that reference outlives the call.
const SettingsField& field(std::string_view key) {
  const SettingsField* found = findSettingsField(key);
  EXPECT_NE(found, nullptr) << key;
  static const SettingsField kMissing{"missing", "Missing", SettingsPage::dog, ControlKind::text};
  return found ? *found : kMissing;
}

// A profile with every optional field present, so its JSON names every key.
DogProfile everyFieldSet() {
  DogProfile profile;
  profile.earStyleOverride = EarStyle::floppy;
  profile.tailStyleOverride = TailStyle::bob;
  profile.patternOverride = "spotted";
  profile.coatPattern = CoatPatternConfig{};
  // The accent is optional inside the pattern, so a default pattern alone would not put its key in
  // the JSON.
  profile.coatPattern->customAccentHex = "#102030";
  profile.primaryCoatHex = profile.secondaryCoatHex = profile.bellyHex = "#AABBCC";
  profile.darkCoatHex = profile.collarHex = profile.goldTagHex = "#112233";
  profile.pinnedMessage = "Ship it";
  profile.windowOriginX = profile.windowOriginY = 10.0;
  return profile;
}

// The expected keys come from the JSON, so a member added to the profile fails here until it has a
// field. The coat pattern is flattened to match the field keys: its member bellyPatch becomes
// "coatPattern.bellyPatch".
TEST(SettingsFields, ShowEveryProfileFieldOnceButTheWindowPosition) {
  const Json profile = toJson(everyFieldSet());
  std::set<std::string> expected;
  for (const auto& [key, value] : profile.items()) {
    if (key == "coatPattern") {
      for (const auto& [coatKey, coatValue] : value.items())
        expected.insert("coatPattern." + coatKey);
    } else if (key != "windowOriginX" && key != "windowOriginY") {
      expected.insert(key);
    }
  }
  // A multiset keeps repeats. Turned into a set it shows missing or extra keys, and its own size
  // then shows a key listed twice, which the set comparison would hide.
  std::multiset<std::string> shown;
  for (const SettingsField& each : settingsFields()) shown.insert(std::string(each.key));
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), expected);
  EXPECT_EQ(shown.size(), expected.size()) << "a field is listed twice";
}

// Writing back the value just read must change nothing, so clamping, rounding and trimming have to
// leave values that already meet the rules as they are.
TEST(SettingsValues, EveryFieldShowsWhatItSets) {
  const DogProfile profile = everyFieldSet();
  for (const SettingsField& each : settingsFields()) {
    SCOPED_TRACE(each.key);
    const ControlValue shown = controlValue(profile, each);
    Result<DogProfile> again = withControlValue(profile, each, shown);
    ASSERT_TRUE(again.ok()) << again.description();
    EXPECT_EQ(*again, profile);
  }
}

TEST(SettingsValues, EditsMeetTheProfilesRules) {
  DogProfile withoutCoat;
  const struct {
    std::string_view key;
    ControlValue value;
    Json stored;  // the member of the profile's JSON afterwards; null when absent
  } cases[] = {
      {"scale", 9.0, 6},
      {"scale", 1.0, 2},
      {"scale", 3.4, 3},  // a whole field rounds
      {"opacity", 0.1, 0.4},
      {"zoomiesThresholdKPS", 12.0, 9.0},
      {"sleepAfterSeconds", 5.0, 15},
      {"name", std::string("  Rex  "), "Rex"},
      {"name", std::string(""), "Tailwick"},
      {"name", std::string("Abcdefghijklmnopqrstuvwxyz"), "Abcdefghijklmnopqrst"},
      {"pinnedMessage", std::string(" \n "), nullptr},
      {"primaryCoatHex", std::string("#112233"), "#112233"},
      {"primaryCoatHex", std::string(""), nullptr},  // the breed's colour again
      {"earStyleOverride", std::string("radar"), "radar"},
      {"earStyleOverride", std::string(""), nullptr},  // the breed's own
      {"accessory", std::string("crown"), "crown"},
      {"clickThrough", true, true},
  };
  // Every case edits the same default profile, since an edit returns a new one, so no case depends
  // on those before it. For example, scale 9.0 is stored as 6, and the 26 letters of the long name
  // are cut to 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Result<DogProfile> edited = withControlValue(withoutCoat, field(c.key), c.value);
    ASSERT_TRUE(edited.ok()) << edited.description();
    const Json json = toJson(*edited);
    // A default Json is null, so a member missing from the JSON compares equal to a case that
    // expects nullptr.
    EXPECT_EQ(json.contains(c.key) ? json[std::string(c.key)] : Json(), c.stored);
  }
}

TEST(SettingsValues, ACoatFieldStartsTheCoatPatternFromItsDefaults) {
  const DogProfile plain;
  // The profile has no coat pattern yet, but the control must show the value a new pattern would
  // have. Setting one member then creates the whole pattern, and comparing all of it proves that
  // the other members kept their defaults.
  EXPECT_EQ(controlValue(plain, field("coatPattern.bellyPatch")), ControlValue(true));
  Result<DogProfile> edited = withControlValue(plain, field("coatPattern.spotDensity"), 3.0);
  ASSERT_TRUE(edited.ok()) << edited.description();
  ASSERT_TRUE(edited->coatPattern);
  CoatPatternConfig expected;
  expected.spotDensity = 1;  // clamped
  EXPECT_EQ(*edited->coatPattern, expected);
}

// A value of the wrong type is refused, not converted: the text "4" is no number for scale. NaN
// has the right type but compares false with both ends of a range, so a clamp by comparison would
// let it through. The problem is searched for as a part of the description, which may say more.
TEST(SettingsValues, RefusesWhatTheFieldCannotHold) {
  const DogProfile profile;
  const struct {
    std::string_view key;
    ControlValue value;
    std::string_view problem;
  } cases[] = {
      {"primaryCoatHex", std::string("red"), "Coat must be a colour like #RRGGBB or #RRGGBBAA"},
      {"clickThrough", std::string("yes"), "Clicks pass through takes on or off"},
      {"scale", std::string("4"), "Size takes a number"},
      {"opacity", std::numeric_limits<double>::quiet_NaN(), "Opacity takes a number"},
      {"name", 1.0, "Name takes text"},
      {"accessory", std::string("Crown"), "Crown"},  // the decoder's description names it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Result<DogProfile> edited = withControlValue(profile, field(c.key), c.value);
    ASSERT_FALSE(edited.ok());
    EXPECT_NE(edited.description().find(c.problem), std::string::npos) << edited.description();
  }
}

// Each range is the lowest value, the highest and the step. The ends have to agree with what an
// edit stores: scale has 2 to 6 here, and the edits above turn 1.0 into 2 and 9.0 into 6.
TEST(SettingsValues, RangesComeFromTheProfilesOwnClamps) {
  const struct {
    std::string_view key;
    ControlRange range;
  } cases[] = {
      {"scale", {2, 6, 1}},
      {"opacity", {0.4, 1, 0.05}},
      {"zoomiesThresholdKPS", {3, 9, 0.5}},
      {"soundVolume", {0.05, 1, 0.05}},
      {"coatPattern.spotDensity", {0, 1, 0.05}},
      {"sleepAfterSeconds", {15, 3600, 15}},  // only a minimum: the control's own end
      {"stretchIntervalMinutes", {5, 240, 5}},
      {"focusMinutes", {1, 180, 1}},
      {"breakMinutes", {1, 60, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(controlRange(field(c.key)), c.range);
  }
}

TEST(SettingsFields, ListChoicesWithTheirDisplayNames) {
  std::vector<BreedPreset> breeds(2);
  breeds[0].id = "shiba";
  breeds[0].name = "Shiba Inu";
  breeds[1].id = "corgi";
  breeds[1].name = "Pembroke Corgi";
  // Joins each choice as "value=label", so one comparison covers order, stored value and shown
  // name. The current value matters only when the list lacks it: "corgi" adds nothing, while
  // "beagle" is appended with its own value as label.
  const auto values = [&](std::string_view key, std::string_view current) {
    std::vector<std::string> shown;
    for (const Choice& choice : choicesFor(field(key), breeds, current)) {
      shown.push_back(choice.value + "=" + choice.label);
    }
    return shown;
  };
  EXPECT_EQ(values("breedID", "corgi"),
            (std::vector<std::string>{"shiba=Shiba Inu", "corgi=Pembroke Corgi"}));
  EXPECT_EQ(values("overlayLevel", "floating"),
            (std::vector<std::string>{"floating=Floating (Standard)",
                                      "aboveFullscreen=Above Fullscreen & Dock"}));
  EXPECT_EQ(
      values("earStyleOverride", ""),
      (std::vector<std::string>{"=Breed's own", "pointy=Pointy", "radar=Radar", "floppy=Floppy"}));
  // A value set elsewhere stays in the list, so choosing nothing keeps it.
  EXPECT_EQ(values("breedID", "beagle").back(), "beagle=beagle");
  EXPECT_EQ(values("patternOverride", "zigzag").back(), "zigzag=zigzag");
  EXPECT_TRUE(values("name", "Rex").empty());
}

TEST(SettingsFields, GiveEachLabelOfAPageItsOwnKeyWhereALetterIsFree) {
  // Labels are served in order, and a free first letter of a word comes before other letters.
  // "Breed" takes b, so "Back saddle" gets the s of its second word although a is free, and
  // "Belly" falls to e. "Bb" has only the taken b and stays unmarked, as do labels without
  // letters.
  EXPECT_EQ(
      withMnemonics({"Name", "Breed", "Back saddle", "Belly", "Bb", "", "1 2"}),
      (std::vector<std::string>{"_Name", "_Breed", "Back _saddle", "B_elly", "Bb", "", "1 2"}));
  // Every label of every page: no letter twice on a page.
  for (const SettingsPageRow& page : kSettingsPages) {
    std::vector<std::string_view> labels;
    for (const SettingsField& each : settingsFields()) {
      if (each.page == page.page) labels.push_back(each.label);
    }
    // The set is new for each page, so a letter may be used again on another page. Letters are
    // compared in lower case, because "_Name" and "_name" would answer to the same key.
    std::set<char> keys;
    for (const std::string& label : withMnemonics(labels)) {
      const std::size_t mark = label.find('_');
      if (mark == std::string::npos) continue;
      EXPECT_TRUE(keys.insert(static_cast<char>(std::tolower(label[mark + 1]))).second)
          << page.title << ": " << label;
    }
  }
}

}  // namespace
}  // namespace tailwick::app
