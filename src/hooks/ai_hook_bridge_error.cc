#include "tailwick/hooks/ai_hook_bridge_error.h"

#include <string_view>

namespace tailwick::hooks {
namespace {

struct EndingRow {
  AIHookBridgeError::Kind kind;
  std::string_view ending;
};

// The back-quotes around `notify =` are part of the text: they show what to look for in the file.
constexpr EndingRow kEndings[] = {
    {AIHookBridgeError::Kind::invalidJSONObject,
     " is not a valid JSON object; refusing to overwrite."},
    {AIHookBridgeError::Kind::conflictingCodexNotify,
     " already has a custom `notify =` command; please add tailwick-cli manually."},
};

}  // namespace

std::string AIHookBridgeError::description() const {
  std::string_view ending;
  for (const EndingRow& row : kEndings) {
    if (row.kind == kind_) ending = row.ending;
  }
  return "Existing config at " + location_.string() + std::string(ending);
}

}  // namespace tailwick::hooks
