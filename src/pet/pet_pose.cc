#include "tailwick/pet/pet_pose.h"

#include "tailwick/json/record_reader.h"
#include "tailwick/text/raw_values.h"

namespace tailwick {
namespace {

struct ExpressionRow {
  DogExpression value;
  std::string_view raw;
};
constexpr ExpressionRow kExpressionRows[] = {
    {DogExpression::normal, "normal"},     {DogExpression::happy, "happy"},
    {DogExpression::zoomies, "zoomies"},   {DogExpression::alert, "alert"},
    {DogExpression::thinking, "thinking"}, {DogExpression::sleep, "sleep"},
    {DogExpression::sad, "sad"},
};

struct FXRow {
  DogFX value;
  std::string_view raw;
};
constexpr FXRow kFXRows[] = {
    {DogFX::none, "none"},
    {DogFX::hearts, "hearts"},
    {DogFX::zzz, "zzz"},
    {DogFX::dirt, "dirt"},
    {DogFX::zoomies, "zoomies"},
    {DogFX::question, "question"},
    {DogFX::sparkles, "sparkles"},
    {DogFX::focusGlasses, "focusGlasses"},
    {DogFX::waterBowl, "waterBowl"},
    {DogFX::tennisBall, "tennisBall"},
};

// The number fields by name, in field order.
struct NumberField {
  std::string_view key;
  double PetPose::*field;
};
constexpr NumberField kNumberFields[] = {
    {"time", &PetPose::time},
    {"breathPhase", &PetPose::breathPhase},
    {"tailAngle", &PetPose::tailAngle},
    {"headTilt", &PetPose::headTilt},
    {"headOffsetY", &PetPose::headOffsetY},
    {"earLift", &PetPose::earLift},
    {"eyeOpenness", &PetPose::eyeOpenness},
    {"pupilX", &PetPose::pupilX},
    {"pupilY", &PetPose::pupilY},
    {"pawLeftLift", &PetPose::pawLeftLift},
    {"pawRightLift", &PetPose::pawRightLift},
    {"tongueOut", &PetPose::tongueOut},
    {"squashX", &PetPose::squashX},
    {"squashY", &PetPose::squashY},
    {"sleepCurl", &PetPose::sleepCurl},
    {"fxPhase", &PetPose::fxPhase},
    {"keyboardProgress", &PetPose::keyboardProgress},
    {"leftKeyStrike", &PetPose::leftKeyStrike},
    {"rightKeyStrike", &PetPose::rightKeyStrike},
    {"pressDepth", &PetPose::pressDepth},
    {"dragBlend", &PetPose::dragBlend},
    {"dragSwing", &PetPose::dragSwing},
    {"clickPulse", &PetPose::clickPulse},
    {"stretchBow", &PetPose::stretchBow},
};

struct FlagField {
  std::string_view key;
  bool PetPose::*field;
};
constexpr FlagField kFlagFields[] = {
    {"facingRight", &PetPose::facingRight},
    {"showGroundShadow", &PetPose::showGroundShadow},
};

}  // namespace

std::string_view rawValue(DogExpression expression) {
  return rowFor(kExpressionRows, expression).raw;
}
std::optional<DogExpression> dogExpressionFromRaw(std::string_view raw) {
  return caseFromRaw(kExpressionRows, raw);
}

std::string_view rawValue(DogFX fx) { return rowFor(kFXRows, fx).raw; }
std::optional<DogFX> dogFXFromRaw(std::string_view raw) { return caseFromRaw(kFXRows, raw); }

Json toJson(const PetPose& pose) {
  Json object = Json::object();
  object["state"] = rawValue(pose.state);
  for (const NumberField& number : kNumberFields)
    object[std::string(number.key)] = pose.*number.field;
  for (const FlagField& flag : kFlagFields) object[std::string(flag.key)] = pose.*flag.field;
  object["expression"] = rawValue(pose.expression);
  object["fx"] = rawValue(pose.fx);
  object["activeKeyIndex"] = pose.activeKeyIndex;
  object["keyboardTheme"] = rawValue(pose.keyboardTheme);
  object["accessory"] = rawValue(pose.accessory);
  if (pose.coatPattern) object["coatPattern"] = toJson(*pose.coatPattern);
  return object;
}

Result<PetPose> readPetPose(const Json& value, const PetPose& base) {
  json::RecordReader record(value, "");
  PetPose pose = base;
  pose.state = record.optional("state", readPetState, pose.state);
  for (const NumberField& number : kNumberFields) {
    pose.*number.field = record.optional(number.key, json::readDouble, pose.*number.field);
  }
  for (const FlagField& flag : kFlagFields) {
    pose.*flag.field = record.optional(flag.key, json::readBool, pose.*flag.field);
  }
  pose.expression = record.optional(
      "expression", json::caseReader(kExpressionRows, "DogExpression"), pose.expression);
  pose.fx = record.optional("fx", json::caseReader(kFXRows, "DogFX"), pose.fx);
  pose.activeKeyIndex = record.optional("activeKeyIndex", json::readInteger, pose.activeKeyIndex);
  pose.keyboardTheme =
      record.optional("keyboardTheme", readOption<KeyboardTheme>, pose.keyboardTheme);
  pose.accessory = record.optional("accessory", readOption<DogAccessory>, pose.accessory);
  if (json::member(value, "coatPattern")) {
    pose.coatPattern = record.optional("coatPattern", readCoatPatternConfig);
  }
  return record.finish(std::move(pose));
}

}  // namespace tailwick
