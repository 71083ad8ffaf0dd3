// What `tailwick-pet profile set` checks in a typed value beyond its kind (a number, true or
// false), so that a mistake is refused where it is typed instead of being ignored by the pet: a
// choice field takes one of its raw names, a colour field hex colour text, breedID an id of the
// breeds document. And the notice for a value the profile's own rules changed on the way in.
//
// Keys of the coat pattern are named "coatPattern.<field>", as `profile set` takes them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

inline constexpr std::string_view kBreedIDKey = "breedID";

// Fails with "<key> must be one of: a, b, c" (the raw names in declaration order),
// "<key> must be a colour like #RRGGBB or #RRGGBBAA" (what the palette's hex parser takes), or
// "breedID must be one of: <breedIDs>". `breedIDs` (the breeds document's ids, in its order) is
// only looked at for breedID; any other key passes.
Status checkProfileValue(std::string_view key, std::string_view text,
                         std::span<const std::string> breedIDs);

// What the profile's rules made of a typed value, as a line for standard error: "scale 100 is
// above 6; set to 6" for a clamped number (numbers as the profile file writes them), "name is
// longer than 20 characters; kept the first 20" for a shortened text. Nothing when the value was
// kept, only trimmed, or replaced by a default.
std::optional<std::string> adjustmentNotice(std::string_view key, const Json& typed,
                                            const Json& stored);

}  // namespace tailwick::app
