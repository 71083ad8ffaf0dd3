// Reading and writing one settings field of a profile as its control shows it. Values go through
// the profile's JSON form and back through its decoder, so every edit meets the profile's own
// rules (trimming, clamping, minimums) exactly as a hand-edited file would.
#pragma once

#include <string>
#include <variant>

#include "settings_fields.h"
#include "tailwick/platform/result.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick::app {

// A toggle holds a bool; a whole or fraction field a double; text, choice and colour fields a
// string ("" for an absent optional field).
using ControlValue = std::variant<bool, double, std::string>;

// The profile's value of `field` as its control shows it. A coat pattern field of a profile
// without a coat pattern shows the coat pattern's default.
ControlValue controlValue(const DogProfile& profile, const SettingsField& field);

// `profile` with `field` set to `value`, after the profile's rules. An empty text, choice or
// colour makes an optional field absent; setting a coat pattern field of a profile without one
// starts from the coat pattern's defaults. Fails with "<label> takes <kind>" for a value of the
// wrong kind, "<label> must be a colour like #RRGGBB or #RRGGBBAA" for colour text that is not
// one, and the decoder's description for a choice outside the field's list.
Result<DogProfile> withControlValue(const DogProfile& profile, const SettingsField& field,
                                    const ControlValue& value);

// The ends of a whole or fraction field's control: the profile's own clamp, found by asking its
// rules about values far beyond either end; a field the profile only gives a minimum ends at the
// field's controlMaximum.
struct ControlRange {
  double minimum = 0;
  double maximum = 0;
  double step = 1;
  bool operator==(const ControlRange&) const = default;
};
ControlRange controlRange(const SettingsField& field);

}  // namespace tailwick::app
