// Feeds arbitrary bytes to the profile decoder. Whatever decodes is in range and must encode and
// decode back to the same profile. The one allowance: a name or pinned note cut to its length may
// end in white space, which the next read trims (the rule trims before it cuts).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/profile/dog_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tailwick::Result<tailwick::DogProfile> decoded = tailwick::decodeDogProfile(bytes);
  if (!decoded.ok()) return 0;

  const tailwick::DogProfile& profile = *decoded;
  if (profile.scale < 2 || profile.scale > 6 || !(profile.opacity >= 0.4) || profile.opacity > 1 ||
      profile.sleepAfterSeconds < 15 || profile.focusMinutes < 1 ||
      (profile.coatPattern &&
       !(profile.coatPattern->spotDensity >= 0 && profile.coatPattern->spotDensity <= 1)))
    std::abort();

  const tailwick::Result<std::string> written = tailwick::json::formatFile(toJson(profile));
  if (!written.ok()) return 0;  // a window position too large to write is the caller's to keep
  const tailwick::Result<tailwick::DogProfile> again = tailwick::decodeDogProfile(*written);
  if (!again.ok() || !(*again == profile.normalized())) std::abort();
  if (!(again->normalized() == *again)) std::abort();
  return 0;
}
