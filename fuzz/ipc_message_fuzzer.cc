// Feeds arbitrary bytes to the pet's message decoder. Whatever decodes must encode, and decode
// again to the same message: the pet and the tool can never disagree about a message. The one
// exception is a pin whose cut to 48 characters ends in white space: reading it again trims that.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tailwick/ipc/ipc_message.h"
#include "tailwick/text/unicode_text.h"

namespace {

using tailwick::IPCMessage;

// What a second decode of `message` gives: the same message, with a pin text trimmed once more.
IPCMessage expectedAfterSecondDecode(const IPCMessage& message) {
  const auto* pin = message.asPinMessage();
  if (!pin || !pin->text) return message;
  std::string text = tailwick::text::trimmed(*pin->text);
  return IPCMessage::pinMessage(text.empty() ? std::nullopt : std::optional(std::move(text)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tailwick::Result<IPCMessage> decoded = IPCMessage::decode(bytes);
  if (!decoded.ok()) return 0;

  const tailwick::Result<std::string> encoded = decoded->encode();
  if (!encoded.ok()) std::abort();
  const tailwick::Result<IPCMessage> again = IPCMessage::decode(*encoded);
  if (!again.ok() || !(*again == expectedAfterSecondDecode(*decoded))) std::abort();
  return 0;
}
