// Everything the vector renderer needs for one frame, as the state machine hands it over once per
// frame. A plain value; copies share nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/pet/pet_state.h"
#include "tailwick/platform/result.h"
#include "tailwick/profile/dog_profile.h"
#include "tailwick/profile/profile_options.h"

namespace tailwick {

// The face. Raw texts equal the case names.
enum class DogExpression { normal, happy, zoomies, alert, thinking, sleep, sad };

inline constexpr DogExpression kAllDogExpressions[] = {
    DogExpression::normal,   DogExpression::happy, DogExpression::zoomies, DogExpression::alert,
    DogExpression::thinking, DogExpression::sleep, DogExpression::sad,
};

std::string_view rawValue(DogExpression expression);
std::optional<DogExpression> dogExpressionFromRaw(std::string_view raw);

// The effect overlay. Raw texts equal the case names.
enum class DogFX {
  none,
  hearts,
  zzz,
  dirt,
  zoomies,
  question,
  sparkles,
  focusGlasses,
  waterBowl,
  tennisBall,
};

inline constexpr DogFX kAllDogFX[] = {
    DogFX::none,     DogFX::hearts,   DogFX::zzz,          DogFX::dirt,      DogFX::zoomies,
    DogFX::question, DogFX::sparkles, DogFX::focusGlasses, DogFX::waterBowl, DogFX::tennisBall,
};

std::string_view rawValue(DogFX fx);
std::optional<DogFX> dogFXFromRaw(std::string_view raw);

// Values are unitless factors or renderer units unless stated. The defaults are the pose of a
// freshly built state machine.
struct PetPose {
  PetState state = PetState::idle;
  double time = 0;           // seconds of animation clock
  double breathPhase = 0.5;  // 0...1
  double tailAngle = 0;
  double headTilt = 0;
  double headOffsetY = 0;
  double earLift = 0;
  double eyeOpenness = 1;  // 0.05...1
  double pupilX = 0;
  double pupilY = 0;
  double pawLeftLift = 0;
  double pawRightLift = 0;
  double tongueOut = 0;
  double squashX = 1;  // always 1 / squashY
  double squashY = 1;  // 0.82...1.18
  double sleepCurl = 0;
  bool facingRight = true;
  DogExpression expression = DogExpression::normal;
  DogFX fx = DogFX::none;
  double fxPhase = 0;
  double keyboardProgress = 0;
  double leftKeyStrike = 0;
  double rightKeyStrike = 0;
  std::int64_t activeKeyIndex = 0;
  KeyboardTheme keyboardTheme = KeyboardTheme::cream;
  DogAccessory accessory = DogAccessory::none;
  bool showGroundShadow = true;
  double pressDepth = 0;
  double dragBlend = 0;
  double dragSwing = 0;
  double clickPulse = 0;
  std::optional<CoatPatternConfig> coatPattern;
  double stretchBow = 0;

  bool operator==(const PetPose&) const = default;
};

// Every field under its own name: enumerations as raw texts, coatPattern as its object or left
// out when absent.
Json toJson(const PetPose& pose);

// Reads the fields present in `value` over `base`; missing keys keep base's values, and null
// clears coatPattern. Fails with a text naming the key for a value of the wrong type or an
// unknown raw text.
Result<PetPose> readPetPose(const Json& value, const PetPose& base);

}  // namespace tailwick
