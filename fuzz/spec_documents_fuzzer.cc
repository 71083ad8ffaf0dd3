// Feeds arbitrary bytes to the readers of the three spec documents; the first byte picks the
// document. Whatever reads must write in the file layout and read back to an equal value, so a
// document the loader accepts can always be saved again without loss.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/sprite_bank.h"

namespace {

template <typename Document, typename Decode>
void checkRoundTrip(std::string_view bytes, Decode decode) {
  const tailwick::Result<Document> read = decode(bytes);
  if (!read.ok()) return;
  const tailwick::Result<std::string> written = tailwick::json::formatFile(toJson(*read));
  if (!written.ok()) std::abort();
  const tailwick::Result<Document> again = decode(*written);
  if (!again.ok() || !(*again == *read)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      checkRoundTrip<tailwick::BreedsCatalog>(bytes, tailwick::decodeBreedsCatalog);
      break;
    case 1:
      checkRoundTrip<tailwick::AnimationSpec>(bytes, tailwick::decodeAnimationSpec);
      break;
    default:
      checkRoundTrip<tailwick::SpriteBank>(bytes, tailwick::decodeSpriteBank);
      break;
  }
  return 0;
}
