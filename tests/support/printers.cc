#include "support/printers.h"

namespace tailwick {

void PrintTo(const IPCMessage& message, std::ostream* out) {
  const Result<std::string> encoded = message.encode();
  *out << (encoded.ok() ? *encoded : "<message without a JSON form>");
}

}  // namespace tailwick
