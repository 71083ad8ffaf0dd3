#include "tailwick/hooks/json_config_file.h"

#include "tailwick/hooks/ai_hook_bridge_error.h"
#include "tailwick/platform/atomic_file.h"

namespace tailwick::hooks {
namespace {

Status writeFileText(const Result<std::string>& text, const std::filesystem::path& location) {
  // Formatted before anything is touched, so a value without a JSON form creates no folder.
  if (!text.ok()) return text.error();
  if (Status created = platform::createDirectories(location.parent_path()); !created.ok()) {
    return created;
  }
  return platform::replaceFileAtomically(location, *text);
}

}  // namespace

Result<std::optional<OrderedJson>> readJSONObject(const std::filesystem::path& location) {
  Result<std::optional<std::string>> bytes = platform::readWholeFile(location);
  if (!bytes.ok()) return bytes.error();
  if (!bytes->has_value()) return std::optional<OrderedJson>();
  // A tool that created its settings file without writing to it yet has no settings at all.
  if ((*bytes)->empty()) return std::optional<OrderedJson>(OrderedJson::object());

  Result<OrderedJson> document = json::parseInOrder(**bytes);
  // The parser's words alone would not say which of the user's files is broken.
  if (!document.ok()) return Error{location.string() + ": " + document.description()};
  if (!document->is_object()) return AIHookBridgeError::invalidJSONObject(location).toError();
  return std::optional<OrderedJson>(std::move(document).value());
}

Status writeJSONObject(const OrderedJson& root, const std::filesystem::path& location) {
  return writeFileText(json::formatFile(root), location);
}

Status writeJSONObject(const Json& root, const std::filesystem::path& location) {
  return writeFileText(json::formatFile(root), location);
}

}  // namespace tailwick::hooks
