/*
 * Checks the way colours travel from text to the screen type: hex text or JSON is parsed into
 * ColorRGBA, a breed's letter palette is merged with overrides by resolvedPalette, and
 * makeResolvedPalette turns the result into PlatformColor values with defaults for absent letters.
 * The breeds catalog that carries such palettes is then read, written back and refused when
 * broken. Most checks run over small tables, and SCOPED_TRACE puts the failing row into the
 * message. The palette tests start from the sample breed returned by shiba().
 */
#include "tailwick/look/palette.h"

#include <gtest/gtest.h>

#include "tailwick/look/breed_preset.h"
#include "tailwick/look/color_rgba.h"

namespace tailwick {
namespace {

// Outer whitespace and every '#' are dropped before the digits are counted, but inner spaces are
// not. Six characters give an opaque colour and eight carry alpha last, so "#F7C94880" ends in
// 0x80 = 128. "+E8924" reads as 0x0E8924, hence 14, 137, 36. "-00000" passes because it is zero,
// while "-00001" is negative and refused.
TEST(ColorRGBA, ParsesHexText) {
  const struct {
    const char* text;
    std::optional<ColorRGBA> color;
  } cases[] = {
      {"#2b211e", ColorRGBA{43, 33, 30, 255}},
      {"#E89242", ColorRGBA{232, 146, 66, 255}},
      {" \n #e89242\t", ColorRGBA{232, 146, 66, 255}},
      {"E89242FF", ColorRGBA{232, 146, 66, 255}},
      {"##E89242", ColorRGBA{232, 146, 66, 255}},
      {"E8#92#42", ColorRGBA{232, 146, 66, 255}},
      {"#F7C94880", ColorRGBA{247, 201, 72, 128}},
      {"+E8924", ColorRGBA{14, 137, 36, 255}},  // the sign counts towards the six
      {"-00000", ColorRGBA{0, 0, 0, 255}},
      {"#FFF", std::nullopt},
      {"#FFFFFFF", std::nullopt},
      {"#E8 92 42", std::nullopt},
      {"E8924G", std::nullopt},
      {"-00001", std::nullopt},
      {"++E892", std::nullopt},
      {"0xE892", std::nullopt},
      {"red", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColorRGBA::fromHex(c.text), c.color);
  }
}

// Alpha is written even when the input had none, and small channels are padded to two digits, so
// 10 becomes "0A".
TEST(ColorRGBA, WritesEightUpperCaseDigits) {
  EXPECT_EQ(ColorRGBA::fromHex("#2b211e")->hexString(), "#2B211EFF");
  EXPECT_EQ((ColorRGBA{0, 10, 255, 128}.hexString()), "#000AFF80");
}

// The second argument is the key path that error texts start from: a missing "a" under "c" is
// reported as "c.a".
TEST(ColorRGBA, ReadsItsJSONObject) {
  const Result<ColorRGBA> color =
      readColorRGBA(Json::parse(R"({"r": 1, "g": 2, "b": 3, "a": 255})"), "c");
  ASSERT_TRUE(color.ok());
  EXPECT_EQ(*color, (ColorRGBA{1, 2, 3, 255}));
  EXPECT_EQ(readColorRGBA(toJson(*color), "c").value(), *color);

  // Alpha is required in JSON, unlike in hex text, where six digits imply 255.
  const Result<ColorRGBA> missing = readColorRGBA(Json::parse(R"({"r": 1, "g": 2, "b": 3})"), "c");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.description(), "No value associated with key \"c.a\".");
  const Result<ColorRGBA> large =
      readColorRGBA(Json::parse(R"({"r": 256, "g": 2, "b": 3, "a": 1})"), "c");
  ASSERT_FALSE(large.ok());
  EXPECT_EQ(large.description(), "Parsed JSON number <256> for key \"c.r\" does not fit in UInt8.");
}

// The palette mixes one-letter keys, a longer key and an empty one on purpose, to show how
// resolving treats them. The preset is returned by value, so a test may change its copy.
BreedPreset shiba() {
  return BreedPreset{"shiba",
                     "Shiba",
                     "Bold",
                     EarStyle::pointy,
                     TailStyle::curled,
                     "shiba_mask",
                     {{"P", "#E89242"}, {"S", "#F7D7A8"}, {"Dark", "#112233"}, {"", "#445566"}}};
}

// An override replaces the breed's colour for its letter. Text that does not parse, such as
// "brown", leaves the breed's own colour in place, and "Primary" is cut to "P" and so replaces
// that entry.
TEST(BreedPreset, ResolvesItsPaletteWithOverrides) {
  const struct {
    const char* name;
    std::map<std::string, std::string> overrides;
    ColorRGBA primary;
  } cases[] = {
      {"none", {}, {232, 146, 66, 255}},
      {"black coat", {{"P", "#000000"}}, {0, 0, 0, 255}},
      {"not hex", {{"P", "brown"}}, {232, 146, 66, 255}},
      {"long key", {{"Primary", "#010203"}}, {1, 2, 3, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CharacterPalette palette = shiba().resolvedPalette(c.overrides);
    EXPECT_EQ(palette.at("P"), c.primary);
    // The first character of a longer key counts; an empty key is skipped.
    EXPECT_EQ(palette.at("D"), (ColorRGBA{0x11, 0x22, 0x33, 255}));
    EXPECT_FALSE(palette.contains(""));
    EXPECT_EQ(makeResolvedPalette(palette).primary, PlatformColor::from(c.primary));
  }
}

TEST(ResolvedPalette, FallsBackToTheDefaults) {
  const ResolvedPalette defaults = makeResolvedPalette({});
  EXPECT_EQ(defaults, defaultResolvedPalette());
  EXPECT_EQ(defaults.outline, PlatformColor::from({43, 33, 30, 255}));
  EXPECT_EQ(defaults.fxSecondary, PlatformColor::from({255, 224, 102, 255}));
  EXPECT_EQ(defaults.outline.alpha, 1.0);

  BreedPreset plain = shiba();
  // This replaces the whole palette, so "P" is gone and primary has to come from the defaults,
  // while gold takes its alpha from 0x80, that is 128 / 255.
  plain.palette = {{"G", "#F7C94880"}};
  const ResolvedPalette resolved = makeResolvedPalette(plain.resolvedPalette());
  EXPECT_EQ(resolved.gold.alpha, 128 / 255.0);
  EXPECT_EQ(resolved.primary, defaults.primary);
}

TEST(BreedsCatalog, ReadsAndRefuses) {
  const Json document = Json::parse(R"({"version": 3, "breeds": [{"id": "husky", "name": "Husky",
    "tagline": "Talks back.", "earStyle": "pointy", "tailStyle": "sweeping",
    "pattern": "husky_mask", "palette": {"P": "#737C89"}}]})");
  const Result<BreedsCatalog> catalog = readBreedsCatalog(document);
  ASSERT_TRUE(catalog.ok()) << catalog.description();
  EXPECT_EQ(catalog->breeds.at(0).tailStyle, TailStyle::sweeping);
  EXPECT_EQ(readBreedsCatalog(toJson(*catalog)).value(), *catalog);

  // Captureless lambdas convert to the plain function pointers held here. Each one breaks a single
  // value, and the expected text must name the full path to it, array index included.
  const struct {
    const char* name;
    void (*mutate)(Json&);
    const char* description;
  } refusals[] = {
      {"no tagline", [](Json& d) { d["breeds"][0].erase("tagline"); },
       "No value associated with key \"breeds[0].tagline\"."},
      {"curly tail", [](Json& d) { d["breeds"][0]["tailStyle"] = "curly"; },
       "Cannot initialize TailStyle from invalid String value curly for key "
       "\"breeds[0].tailStyle\"."},
      {"palette of numbers", [](Json& d) { d["breeds"][0]["palette"]["P"] = 7; },
       "Expected String value for key \"breeds[0].palette.P\" but found a number instead."},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    // A fresh copy keeps one row's damage from reaching the next.
    Json broken = document;
    c.mutate(broken);
    const Result<BreedsCatalog> refused = readBreedsCatalog(broken);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.description(), c.description);
  }
}

// The positions are part of what is checked, so reordering the lists fails here. Raw names are
// matched with case: "radar" is known, "Radar" is not.
TEST(EarAndTailStyles, ListTheirCasesInOrder) {
  EXPECT_EQ(rawValue(kAllEarStyles[2]), "floppy");
  EXPECT_EQ(rawValue(kAllTailStyles[1]), "bob");
  EXPECT_EQ(earStyleFromRaw("radar"), EarStyle::radar);
  EXPECT_EQ(earStyleFromRaw("Radar"), std::nullopt);
  EXPECT_EQ(tailStyleFromRaw("sweeping"), TailStyle::sweeping);
}

}  // namespace
}  // namespace tailwick
