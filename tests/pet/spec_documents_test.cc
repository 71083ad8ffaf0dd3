// The shipped documents in shared/spec: they load, every frame can be drawn for every breed, and
// their timings suit the engine that plays them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_state.h"
#include "tailwick/pet/spec_loader.h"

namespace tailwick {
namespace {

// Face rows above this one, outside the middle columns, follow the pupil offset.
constexpr std::size_t kPupilRows = 14;
// Both bounds belong to the middle: columns 0 to 13 are the left side, 14 to 17 neither side, and
// 18 onwards the right.
constexpr std::size_t kMiddleFirstColumn = 14;
constexpr std::size_t kMiddleLastColumn = 17;
// Sprites may use no letter outside this list except '.', which is skipped when letters are
// gathered. A listed letter that no sprite uses is fine.
constexpr std::string_view kPaletteLetters = "OPDSBEWTCGXY";

// Loads the documents once and shares them, read-only, among the tests of the suite. The specs
// live in a static member because GoogleTest creates a new fixture object for each test.
class SpecDocuments : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Result<LoadedSpecs> loaded =
        SpecLoader::load(std::filesystem::path(TAILWICK_REPOSITORY_SPEC_DIR));
    // A failed ASSERT returns from this function, which leaves specs_ empty and keeps the line
    // below from dereferencing a failed result.
    ASSERT_TRUE(loaded.ok()) << loaded.error().description;
    specs_ = std::move(*loaded);
  }
  static void TearDownTestSuite() { specs_.reset(); }
  // Stops a test before its body when nothing was loaded, since specs() dereferences the optional
  // without checking it.
  void SetUp() override { ASSERT_TRUE(specs_.has_value()) << "the documents did not load"; }

  static const LoadedSpecs& specs() { return *specs_; }

 private:
  static inline std::optional<LoadedSpecs> specs_;
};

// The sprite names a frame stands for with a given breed, as the compositor builds them.
std::string tailSprite(const BreedPreset& breed, const AnimationFrameSpec& frame) {
  // The sleeping tail is one sprite shared by all tail styles, so it takes no style prefix.
  // Otherwise the names join up, for example "sweeping" and "wag" to "sweeping_wag".
  if (frame.tailVariant == "sleep") return "sleep_tail";
  return std::string(rawValue(breed.tailStyle)) + "_" + frame.tailVariant;
}
// Ears have no shared sprite: "floppy" with the pose "up" gives "floppy_up", so each ear style
// needs its own sprite for each pose the frames use.
std::string earSprite(const BreedPreset& breed, const AnimationFrameSpec& frame) {
  return std::string(rawValue(breed.earStyle)) + "_" + frame.earPose;
}

// Parses each document and formats it again; the result must equal the file byte for byte. A hand
// edit that changes only the spacing therefore fails, even though the data is the same.
TEST_F(SpecDocuments, AreWrittenInTheFileLayout) {
  for (const char* name : {"breeds.json", "animations.json", "sprites.json"}) {
    SCOPED_TRACE(name);
    // Binary mode keeps line endings as they are on disk, which the exact comparison depends on.
    std::ifstream file(std::filesystem::path(TAILWICK_REPOSITORY_SPEC_DIR) / name,
                       std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Result<Json> document = json::parse(text);
    ASSERT_TRUE(document.ok()) << document.error().description;
    Result<std::string> formatted = json::formatFile(*document);
    ASSERT_TRUE(formatted.ok()) << formatted.error().description;
    EXPECT_EQ(*formatted, text);
  }
}

// Sets drop repeats, so a set as large as the list of styles means that each style is worn by at
// least one breed. Sets also ignore order, which is why the first breed is checked separately.
TEST_F(SpecDocuments, HoldSevenBreedsWithEveryEarAndTailStyle) {
  std::set<std::string> ids;
  std::set<EarStyle> ears;
  std::set<TailStyle> tails;
  std::set<std::string> patterns;
  for (const BreedPreset& breed : specs().breeds) {
    ids.insert(breed.id);
    ears.insert(breed.earStyle);
    tails.insert(breed.tailStyle);
    patterns.insert(breed.pattern);
  }
  EXPECT_EQ(specs().breeds.front().id, "shiba");
  EXPECT_EQ(ids, (std::set<std::string>{"shiba", "corgi", "husky", "dalmatian", "collie", "golden",
                                        "frenchie"}));
  EXPECT_EQ(ears.size(), std::size(kAllEarStyles));
  EXPECT_EQ(tails.size(), std::size(kAllTailStyles));
  for (std::string_view pattern :
       {coat::kShibaMask, coat::kCorgiBib, coat::kHuskyMask, coat::kSpotted, coat::kTuxedo}) {
    EXPECT_TRUE(patterns.contains(std::string(pattern))) << pattern;
  }
  EXPECT_TRUE(patterns.contains("plain"));
}

// The engine lets idle frames stand in for a state without an animation, but the shipped document
// must give every state frames of its own. Bodies, heads, faces and effects are looked up by the
// frame's name alone, while tails and ears also depend on the breed, so those are tried for each
// breed.
TEST_F(SpecDocuments, EveryFrameOfEveryStateResolvesEverySpriteForEveryBreed) {
  const SpriteBank& bank = specs().sprites;
  for (PetState state : kAllPetStates) {
    const auto animation = specs().animations.states.find(std::string(rawValue(state)));
    // These two are ASSERTs because the loop below dereferences the iterator, and an empty frame
    // list would let it pass without checking anything.
    ASSERT_NE(animation, specs().animations.states.end()) << rawValue(state);
    ASSERT_FALSE(animation->second.frames.empty()) << rawValue(state);
    for (std::size_t index = 0; index < animation->second.frames.size(); ++index) {
      const AnimationFrameSpec& frame = animation->second.frames[index];
      SCOPED_TRACE(std::string(rawValue(state)) + " frame " + std::to_string(index));
      EXPECT_TRUE(bank.bodies.contains(frame.body)) << frame.body;
      EXPECT_TRUE(bank.heads.contains(frame.head)) << frame.head;
      EXPECT_TRUE(bank.faces.contains(frame.face)) << frame.face;
      EXPECT_TRUE(bank.fx.contains(frame.fx)) << frame.fx;
      for (const BreedPreset& breed : specs().breeds) {
        EXPECT_TRUE(bank.tails.contains(tailSprite(breed, frame)))
            << breed.id << ": " << tailSprite(breed, frame);
        EXPECT_TRUE(bank.ears.contains(earSprite(breed, frame)))
            << breed.id << ": " << earSprite(breed, frame);
      }
    }
  }
}

// Works in two passes: it gathers the letters used anywhere in the sprites, then looks each one up
// in each breed's resolved palette. Rows may be shorter than the canvas but not longer, and a
// sprite may not have more rows than the canvas.
TEST_F(SpecDocuments, EveryLetterOfEverySpriteHasAColourInEveryBreed) {
  const SpriteBank& bank = specs().sprites;
  const std::size_t canvas = static_cast<std::size_t>(specs().animations.canvasSize);
  std::set<char> letters;
  for (const SpriteMap* layer :
       {&bank.bodies, &bank.heads, &bank.ears, &bank.tails, &bank.faces, &bank.fx}) {
    for (const auto& [name, rows] : *layer) {
      EXPECT_LE(rows.size(), canvas) << name;
      for (const std::string& row : rows) {
        EXPECT_LE(row.size(), canvas) << name;
        for (char letter : row) {
          if (letter != '.') letters.insert(letter);
        }
      }
    }
  }
  for (char letter : letters) EXPECT_NE(kPaletteLetters.find(letter), std::string_view::npos);
  for (const BreedPreset& breed : specs().breeds) {
    // Resolving parses every colour, so a letter with bad hex text counts as missing.
    const CharacterPalette palette = breed.resolvedPalette();
    for (char letter : letters) {
      EXPECT_TRUE(palette.contains(std::string(1, letter))) << breed.id << " lacks " << letter;
    }
  }
}

// Counts the 'E' cells on each side of the middle columns within the first 14 rows. An eye drawn
// lower down, or in columns 14 to 17, adds nothing to either count, so moving the eyes in the art
// can fail this test although the face still looks complete.
TEST_F(SpecDocuments, TrackingFacesHaveEyesWhereThePupilShiftMovesThem) {
  for (const char* name : {"normal", "alert"}) {
    SCOPED_TRACE(name);
    const auto face = specs().sprites.faces.find(name);
    ASSERT_NE(face, specs().sprites.faces.end());
    std::size_t leftEye = 0;
    std::size_t rightEye = 0;
    // The size check comes first, so a face with fewer than 14 rows is read only as far as it
    // goes.
    for (std::size_t row = 0; row < face->second.size() && row < kPupilRows; ++row) {
      const std::string& line = face->second[row];
      for (std::size_t column = 0; column < line.size(); ++column) {
        if (line[column] != 'E') continue;
        if (column < kMiddleFirstColumn) ++leftEye;
        if (column > kMiddleLastColumn) ++rightEye;
      }
    }
    EXPECT_GE(leftEye, 4u);
    EXPECT_GE(rightEye, 4u);
  }
}

// Frame times must be above zero, and for the two states that play once their sum may reach 1500
// ms but not pass it: three frames of 500 ms still fit.
TEST_F(SpecDocuments, BlinkAndSniffPlayOnceBrieflyAndEverythingElseLoops) {
  for (PetState state : kAllPetStates) {
    const StateAnimationSpec& animation =
        specs().animations.states.at(std::string(rawValue(state)));
    const bool playsOnce = state == PetState::blink || state == PetState::sniff;
    EXPECT_EQ(animation.loop, !playsOnce) << rawValue(state);
    std::int64_t totalMs = 0;
    for (const AnimationFrameSpec& frame : animation.frames) {
      EXPECT_GT(frame.durationMs, 0) << rawValue(state);
      totalMs += frame.durationMs;
    }
    if (playsOnce) {
      EXPECT_LE(totalMs, 1500) << rawValue(state);
    }
  }
}

TEST_F(SpecDocuments, RatesTimersAndSpringSuitTheEngine) {
  const AnimationSpec& spec = specs().animations;
  // The sleep rate is optional in the document, so its presence is asserted before it is
  // dereferenced below.
  ASSERT_TRUE(spec.fps.sleep.has_value());
  EXPECT_LT(*spec.fps.sleep, spec.fps.idle);
  EXPECT_LT(spec.fps.idle, spec.fps.drag);
  EXPECT_LT(0, spec.timers.blinkMinSeconds);
  // Equal bounds are allowed and make the pause between blinks constant.
  EXPECT_LE(spec.timers.blinkMinSeconds, spec.timers.blinkMaxSeconds);
  // The engine steps the body spring by at most 50 ms with semi-implicit Euler, which stays
  // stable while stiffness and damping keep well inside these bounds.
  constexpr double kLongestStep = 0.05;
  // With a step of 0.05 s the square is 0.0025, so stiffness has to stay below 200; the damping
  // check further down likewise keeps damping below 20.
  EXPECT_LT(spec.physics.springStiffness * kLongestStep * kLongestStep, 0.5);
  EXPECT_GT(spec.physics.springDamping, 0);
  EXPECT_LT(spec.physics.springDamping * kLongestStep, 1);
}

}  // namespace
}  // namespace tailwick
