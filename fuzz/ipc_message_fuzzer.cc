// Feeds arbitrary bytes to the pet's message decoder. Whatever decodes must encode, and decode
// again to the same message: the pet and the tool can never disagree about a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tailwick/ipc/ipc_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tailwick::IPCMessage;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tailwick::Result<IPCMessage> decoded = IPCMessage::decode(bytes);
  if (!decoded.ok()) return 0;

  const tailwick::Result<std::string> encoded = decoded->encode();
  if (!encoded.ok()) std::abort();
  const tailwick::Result<IPCMessage> again = IPCMessage::decode(*encoded);
  if (!again.ok() || !(*again == *decoded)) std::abort();
  return 0;
}
