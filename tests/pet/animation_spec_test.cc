#include "tailwick/pet/animation_spec.h"

#include <gtest/gtest.h>

#include "tailwick/pet/pet_state.h"
#include "tailwick/pet/sprite_bank.h"

namespace tailwick {
namespace {

// A small but complete animation document.
Json validDocument() {
  return Json::parse(R"({
    "version": 1, "canvasSize": 32,
    "fps": {"sleep": 4, "idle": 12, "active": 30, "drag": 60, "activeHoldSeconds": 1.2},
    "timers": {"blinkMinSeconds": 2.5, "blinkMaxSeconds": 6, "sleepAfterIdleSeconds": 90,
               "petGestureDurationSeconds": 1.6, "defaultPomodoroMinutes": 25,
               "defaultBreakMinutes": 5, "defaultWalkiesIntervalMinutes": 45},
    "typing": {"windowSeconds": 1.5, "zoomiesKeysPerSecond": 5.5, "zoomiesCooldownSeconds": 1.8},
    "physics": {"springStiffness": 170, "springDamping": 14, "maxSquash": 0.18,
                "maxTiltDegrees": 12},
    "eyeTracking": {"leftEyeSocket": [10, 11], "rightEyeSocket": [20, 11], "maxPixelOffset": 1},
    "states": {
      "idle": {"loop": true, "frames": [
        {"body": "sit", "head": "round", "earPose": "up", "face": "normal", "tailVariant": "wag",
         "fx": "none", "headOffset": [0, 1], "durationMs": 120}]},
      "party_trick": {"loop": false, "frames": []}
    }
  })");
}

TEST(AnimationSpec, ReadsEveryField) {
  const Result<AnimationSpec> spec = readAnimationSpec(validDocument());
  ASSERT_TRUE(spec.ok()) << spec.description();
  EXPECT_EQ(spec->canvasSize, 32);
  EXPECT_EQ(spec->fps.sleep, 4.0);
  EXPECT_EQ(spec->timers.defaultWalkiesIntervalMinutes, 45);
  EXPECT_EQ(spec->eyeTracking.rightEyeSocket, (std::vector<std::int64_t>{20, 11}));
  const AnimationFrameSpec& frame = spec->states.at("idle").frames.at(0);
  EXPECT_EQ(frame.tailVariant, "wag");
  EXPECT_EQ(frame.headOffsetY(), 1);
  EXPECT_EQ(frame.durationMs, 120);
  // Keys that are no state's raw value are kept as they stand.
  EXPECT_TRUE(spec->states.contains("party_trick"));
}

TEST(AnimationSpec, SleepRateIsOptional) {
  const struct {
    const char* name;
    std::optional<Json> sleep;  // nullopt: the key is removed
    double sleepFPS;
  } cases[] = {{"missing", std::nullopt, 6}, {"null", Json(nullptr), 6}, {"two", Json(2), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json document = validDocument();
    if (c.sleep) {
      document["fps"]["sleep"] = *c.sleep;
    } else {
      document["fps"].erase("sleep");
    }
    const Result<AnimationSpec> spec = readAnimationSpec(document);
    ASSERT_TRUE(spec.ok()) << spec.description();
    EXPECT_EQ(spec->fps.sleepFPS(), c.sleepFPS);
  }
}

TEST(AnimationSpec, IsStrict) {
  const struct {
    const char* name;
    void (*mutate)(Json&);
    const char* description;
  } cases[] = {
      {"fps without drag", [](Json& d) { d["fps"].erase("drag"); },
       "No value associated with key \"fps.drag\"."},
      {"fractional duration",
       [](Json& d) { d["states"]["idle"]["frames"][0]["durationMs"] = 120.5; },
       "Parsed JSON number <120.5> for key \"states.idle.frames[0].durationMs\" does not fit in "
       "Int."},
      {"loop as a number", [](Json& d) { d["states"]["idle"]["loop"] = 1; },
       "Expected Bool value for key \"states.idle.loop\" but found a number instead."},
      {"fractional eye socket", [](Json& d) { d["eyeTracking"]["leftEyeSocket"][1] = 0.5; },
       "Parsed JSON number <0.5> for key \"eyeTracking.leftEyeSocket[1]\" does not fit in Int."},
      {"null blink", [](Json& d) { d["timers"]["blinkMinSeconds"] = nullptr; },
       "Expected Double value for key \"timers.blinkMinSeconds\" but found null instead."},
      {"states as a list", [](Json& d) { d["states"] = Json::array(); },
       "Expected Dictionary value for key \"states\" but found an array instead."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json document = validDocument();
    c.mutate(document);
    const Result<AnimationSpec> spec = readAnimationSpec(document);
    ASSERT_FALSE(spec.ok());
    EXPECT_EQ(spec.description(), c.description);
  }
}

TEST(AnimationSpec, AcceptsAWholeNumberForADouble) {
  Json document = validDocument();
  document["typing"]["windowSeconds"] = 2;
  const Result<AnimationSpec> spec = readAnimationSpec(document);
  ASSERT_TRUE(spec.ok()) << spec.description();
  EXPECT_EQ(spec->typing.windowSeconds, 2.0);
}

TEST(AnimationSpec, WritesWhatItReads) {
  Json document = validDocument();
  document["fps"].erase("sleep");
  const Result<AnimationSpec> spec = readAnimationSpec(document);
  ASSERT_TRUE(spec.ok()) << spec.description();

  const Json written = toJson(*spec);
  EXPECT_FALSE(written["fps"].contains("sleep"));
  const Result<AnimationSpec> again = readAnimationSpec(Json::parse(written.dump()));
  ASSERT_TRUE(again.ok()) << again.description();
  EXPECT_EQ(*again, *spec);
  EXPECT_EQ(again->fps.sleep, std::nullopt);
}

TEST(AnimationFrameSpec, HeadOffsetTakesTwoElementsAtMost) {
  const struct {
    std::vector<std::int64_t> offset;
    std::int64_t x, y;
  } cases[] = {{{}, 0, 0}, {{3}, 3, 0}, {{3, -2}, 3, -2}, {{3, -2, 9}, 3, -2}};
  for (const auto& c : cases) {
    AnimationFrameSpec frame;
    frame.headOffset = c.offset;
    EXPECT_EQ(frame.headOffsetX(), c.x);
    EXPECT_EQ(frame.headOffsetY(), c.y);
  }
}

TEST(PetState, RawValuesAreExact) {
  EXPECT_EQ(petStateFromRaw("pet_happy"), PetState::petHappy);
  EXPECT_EQ(petStateFromRaw("Pet_happy"), std::nullopt);
  EXPECT_EQ(petStateFromRaw("PET_HAPPY"), std::nullopt);
  EXPECT_EQ(rawValue(PetState::agentNeedsInput), "agent_needs_input");
  // Every case reads back from its own raw text, in declaration order.
  for (std::size_t index = 0; index < kPetStateCount; ++index) {
    EXPECT_EQ(static_cast<std::size_t>(kAllPetStates[index]), index);
    EXPECT_EQ(petStateFromRaw(rawValue(kAllPetStates[index])), kAllPetStates[index]);
  }
}

TEST(SpriteBank, ReadsAndWritesTheSixMaps) {
  const Json document = Json::parse(R"({"version": 2,
    "bodies": {"sit": ["..PP..", ".PPPP."]}, "heads": {}, "ears": {"pointy_up": ["O.O"]},
    "tails": {}, "faces": {"normal": ["E..E"]}, "fx": {"none": []}})");
  const Result<SpriteBank> bank = readSpriteBank(document);
  ASSERT_TRUE(bank.ok()) << bank.description();
  EXPECT_EQ(bank->bodies.at("sit").at(1), ".PPPP.");
  EXPECT_TRUE(bank->fx.at("none").empty());
  const Result<SpriteBank> again = readSpriteBank(toJson(*bank));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *bank);

  Json broken = document;
  broken["ears"]["pointy_up"][0] = 7;
  const Result<SpriteBank> refused = readSpriteBank(broken);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.description(),
            "Expected String value for key \"ears.pointy_up[0]\" but found a number instead.");
}

}  // namespace
}  // namespace tailwick
