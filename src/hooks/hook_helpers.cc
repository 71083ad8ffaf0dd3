#include "tailwick/hooks/hook_helpers.h"

#include <vector>

#include "tailwick/text/unicode_text.h"

namespace tailwick::hooks {
namespace {

constexpr std::string_view kToolLabelPrefix = "Using ";

// A separator is a whole character: "/" followed by a combining accent is a different
// character and does not split the name.
bool isSeparator(std::string_view character) { return character == "/" || character == ":"; }

// The pieces between separators, empty ones dropped.
std::vector<std::string_view> splitAtSeparators(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t pieceStart = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t length = text::firstCharacters(text.substr(offset), 1).size();
    if (isSeparator(text.substr(offset, length))) {
      if (offset > pieceStart) pieces.push_back(text.substr(pieceStart, offset - pieceStart));
      pieceStart = offset + length;
    }
    offset += length;
  }
  if (offset > pieceStart) pieces.push_back(text.substr(pieceStart));
  return pieces;
}

}  // namespace

std::optional<Json> parseHookPayload(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  Result<Json> document = json::parseObject(bytes);
  if (!document.ok()) return std::nullopt;
  return std::move(document).value();
}

std::optional<std::string_view> payloadString(const std::optional<Json>& payload,
                                              std::string_view key) {
  if (!payload) return std::nullopt;
  if (const std::string* value = json::stringMember(*payload, key)) return *value;
  return std::nullopt;
}

std::optional<std::string> firstNonBlank(
    std::span<const std::optional<std::string_view>> candidates) {
  for (const std::optional<std::string_view>& candidate : candidates) {
    if (!candidate) continue;
    std::string trimmedCandidate = text::trimmed(*candidate);
    if (!trimmedCandidate.empty()) return trimmedCandidate;
  }
  return std::nullopt;
}

std::optional<std::string> firstNonBlank(
    std::initializer_list<std::optional<std::string_view>> candidates) {
  return firstNonBlank(std::span(candidates.begin(), candidates.size()));
}

std::optional<std::string> extractToolName(const std::optional<Json>& payload) {
  if (!payload) return std::nullopt;
  if (const Json* toolCall = json::objectMember(*payload, "toolCall")) {
    if (const std::string* name = json::stringMember(*toolCall, "name")) return *name;
  }
  for (std::string_view key : {"tool_name", "toolName", "command"}) {
    if (std::optional<std::string_view> name = payloadString(payload, key)) {
      return std::string(*name);
    }
  }
  return std::nullopt;
}

std::optional<std::string> shortToolLabel(std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  const std::string trimmedName = text::trimmed(*name);
  if (trimmedName.empty()) return std::nullopt;
  const std::vector<std::string_view> pieces = splitAtSeparators(trimmedName);
  const std::string lastPiece = text::trimmed(pieces.empty() ? trimmedName : pieces.back());
  if (lastPiece.empty()) return std::nullopt;
  return std::string(kToolLabelPrefix) + text::firstCharacters(lastPiece, kToolLabelCharacters);
}

}  // namespace tailwick::hooks
