// Feeds arbitrary bytes to the reminders file reader. Whatever reads must write, and read back as
// the same document: a store never writes a file it could not read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tailwick/wellness/reminders_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tailwick::Result<tailwick::RemindersSnapshot> decoded =
      tailwick::decodeRemindersSnapshot(bytes);
  if (!decoded.ok()) return 0;

  const tailwick::Result<std::string> encoded = tailwick::encodeRemindersSnapshot(*decoded);
  if (!encoded.ok()) std::abort();
  const tailwick::Result<tailwick::RemindersSnapshot> again =
      tailwick::decodeRemindersSnapshot(*encoded);
  if (!again.ok() || !(*again == *decoded)) std::abort();
  return 0;
}
