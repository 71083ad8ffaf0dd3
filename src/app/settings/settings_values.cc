/*
 * Reads and edits one profile field by name through the profile's JSON. The key is first split
 * into the object that holds the field and the member name there. Reading picks that member out of
 * the encoded profile; writing checks the control's value, puts it into the JSON and decodes the
 * whole again. A number control's range comes from making such edits on a default profile and
 * reading back what was kept.
 */
#include "settings_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tailwick/json/json.h"
#include "tailwick/look/color_rgba.h"

namespace tailwick::app {
namespace {

constexpr std::string_view kCoatPrefix = "coatPattern.";
constexpr std::string_view kCoatKey = "coatPattern";
// Far beyond any end the profile's rules keep; the ends a control is probed with.
constexpr double kFarOut = 1e12;

struct Place {
  bool inCoat;
  std::string member;
};

// A key "coatPattern.x" gives member "x" of the coat object; a key without the prefix names a
// member of the profile itself.
Place placeOf(const SettingsField& field) {
  const bool inCoat = field.key.starts_with(kCoatPrefix);
  return {inCoat, std::string(inCoat ? field.key.substr(kCoatPrefix.size()) : field.key)};
}

// Optional fields are the ones their record's JSON leaves out by default.
bool isOptional(const Place& place) {
  // Encoding a default record answers this without a separate list of optional fields to keep in
  // step.
  const Json defaults = place.inCoat ? toJson(CoatPatternConfig{}) : toJson(DogProfile{});
  return !defaults.contains(place.member);
}

// A missing member, or one of another JSON type, shows as off, 0 or empty text, so the variant
// holds the type the control expects.
ControlValue shown(const Json* value, ControlKind kind) {
  switch (kind) {
    case ControlKind::toggle:
      return value && value->is_boolean() && value->get<bool>();
    case ControlKind::whole:
    case ControlKind::fraction:
      return value && value->is_number() ? value->get<double>() : 0.0;
    case ControlKind::text:
    case ControlKind::choice:
    case ControlKind::colour:
      return value && value->is_string() ? value->get<std::string>() : "";
  }
  return false;
}

std::string_view kindText(ControlKind kind) {
  switch (kind) {
    case ControlKind::toggle:
      return "on or off";
    case ControlKind::whole:
    case ControlKind::fraction:
      return "a number";
    case ControlKind::text:
    case ControlKind::choice:
    case ControlKind::colour:
      return "text";
  }
  return "text";
}

Error wrongKind(const SettingsField& field) {
  return Error{std::string(field.label) + " takes " + std::string(kindText(field.kind))};
}

// The JSON `value` stands for in `field`; nothing for an optional field made absent.
Result<std::optional<Json>> stored(const SettingsField& field, const Place& place,
                                   const ControlValue& value) {
  switch (field.kind) {
    case ControlKind::toggle:
      if (const bool* flag = std::get_if<bool>(&value)) return std::optional<Json>(*flag);
      return wrongKind(field);
    case ControlKind::whole:
    case ControlKind::fraction: {
      const double* number = std::get_if<double>(&value);
      if (!number || !std::isfinite(*number)) return wrongKind(field);
      if (field.kind == ControlKind::fraction) return std::optional<Json>(*number);
      // llround has no defined result beyond the integer's range, so the number is limited to 1e12
      // either way first; 2.6 is then stored as 3.
      const double kept = std::clamp(*number, -kFarOut, kFarOut);
      return std::optional<Json>(static_cast<std::int64_t>(std::llround(kept)));
    }
    case ControlKind::text:
    case ControlKind::choice:
    case ControlKind::colour:
      break;
  }
  const std::string* text = std::get_if<std::string>(&value);
  if (!text) return wrongKind(field);
  // A required field goes on with its empty text, to the colour check or the decoder.
  if (text->empty() && isOptional(place)) return std::optional<Json>();
  if (field.kind == ControlKind::colour && !ColorRGBA::fromHex(*text)) {
    return Error{std::string(field.label) + " must be a colour like #RRGGBB or #RRGGBBAA"};
  }
  return std::optional<Json>(*text);
}

}  // namespace

ControlValue controlValue(const DogProfile& profile, const SettingsField& field) {
  const Place place = placeOf(field);
  const Json whole = toJson(profile);
  if (!place.inCoat) return shown(json::member(whole, place.member), field.kind);
  const Json coat = toJson(profile.coatPattern.value_or(CoatPatternConfig{}));
  return shown(json::member(coat, place.member), field.kind);
}

Result<DogProfile> withControlValue(const DogProfile& profile, const SettingsField& field,
                                    const ControlValue& value) {
  const Place place = placeOf(field);
  Result<std::optional<Json>> newValue = stored(field, place, value);
  if (!newValue.ok()) return newValue.error();
  Json edited = toJson(profile);
  // The edited field needs the other coat defaults beside it. Even clearing an optional coat field
  // therefore puts a coat pattern into the JSON.
  if (place.inCoat && !edited.contains(kCoatKey)) {
    edited[std::string(kCoatKey)] = toJson(CoatPatternConfig{});
  }
  Json& object = place.inCoat ? edited[std::string(kCoatKey)] : edited;
  if (*newValue) {
    object[place.member] = std::move(**newValue);
  } else {
    object.erase(place.member);
  }
  return readDogProfile(edited);
}

ControlRange controlRange(const SettingsField& field) {
  // With a clamp of 1 to 10, the probes -1e12 and 1e12 come back as 1 and 10. A probe the decoder
  // refuses stands as the end itself.
  const auto keptOf = [&](double probe) {
    Result<DogProfile> probed = withControlValue(DogProfile{}, field, probe);
    if (!probed.ok()) return probe;
    const ControlValue kept = controlValue(*probed, field);
    const double* number = std::get_if<double>(&kept);
    return number ? *number : probe;
  };
  ControlRange range{keptOf(-kFarOut), keptOf(kFarOut), field.step};
  // An upper probe that comes back unchanged means the profile set no maximum; without a
  // controlMaximum the end stays at 1e12.
  if (range.maximum >= kFarOut && field.controlMaximum > 0) range.maximum = field.controlMaximum;
  return range;
}

}  // namespace tailwick::app
