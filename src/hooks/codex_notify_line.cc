#include "tailwick/hooks/codex_notify_line.h"

#include <algorithm>

#include "tailwick/hooks/ai_hook_bridge_error.h"
#include "tailwick/hooks/hook_command_text.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/text/unicode_text.h"
#include "tailwick/text/utf8.h"

namespace tailwick::hooks {
namespace {

constexpr std::string_view kNotifyKey = "notify";
constexpr std::string_view kCodexSubcommand = "codex-hook";

bool isBlank(const std::string& line) { return text::trimmed(line).empty(); }

void dropOwnLines(std::vector<std::string>& lines) {
  std::erase_if(lines, [](const std::string& line) { return isOwnCodexLine(line); });
}

void dropLeadingBlankLines(std::vector<std::string>& lines) {
  lines.erase(lines.begin(), std::find_if_not(lines.begin(), lines.end(), isBlank));
}

// A top-level key that starts with "notify" before the first table header: the user's own
// command (or a key such as notify_sound, which is refused all the same).
bool hasForeignTopLevelNotify(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string trimmedLine = text::trimmed(line);
    if (trimmedLine.starts_with('[')) return false;
    if (trimmedLine.starts_with(kNotifyKey) && trimmedLine.find('=') != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string joinedWithFinalLineFeed(const std::vector<std::string>& lines) {
  std::string joined = text::joinLines(lines);
  if (!joined.empty() && joined.back() != '\n') joined += '\n';
  return joined;
}

// The file's text; nothing when there is no file. Codex reads UTF-8 only, and a text that is
// not UTF-8 is not one this editor can carry through.
Result<std::optional<std::string>> readCodexText(const std::filesystem::path& location) {
  Result<std::optional<std::string>> bytes = platform::readWholeFile(location);
  if (bytes.ok() && bytes->has_value() && !text::isValidUTF8(**bytes)) {
    return Error{"Cannot read " + location.string() + ": the file is not UTF-8 text"};
  }
  return bytes;
}

}  // namespace

std::string codexNotifyLine(std::string_view cliPath) {
  return "notify = [" + tomlBasicString(cliPath) + ", \"" + std::string(kCodexSubcommand) + "\"]";
}

bool isOwnCodexLine(std::string_view line) {
  const std::string trimmedLine = text::trimmed(line);
  return trimmedLine == kCodexMarkerLine ||
         (trimmedLine.starts_with(kNotifyKey) && containsOwnershipMarker(trimmedLine));
}

std::vector<std::string> splitCodexLines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::string> codexTextWithNotify(std::string_view text, std::string_view cliPath) {
  std::vector<std::string> lines = splitCodexLines(text);
  dropOwnLines(lines);
  if (hasForeignTopLevelNotify(lines)) return std::nullopt;
  dropLeadingBlankLines(lines);
  lines.insert(lines.begin(), {std::string(kCodexMarkerLine), codexNotifyLine(cliPath), ""});
  return joinedWithFinalLineFeed(lines);
}

std::string codexTextWithoutNotify(std::string_view text) {
  std::vector<std::string> lines = splitCodexLines(text);
  dropOwnLines(lines);
  dropLeadingBlankLines(lines);
  return joinedWithFinalLineFeed(lines);
}

bool codexTextHasNotify(std::string_view text) {
  const std::vector<std::string> lines = splitCodexLines(text);
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    if (line.find(kCodexMarkerLine) != std::string::npos) return true;
    const std::string trimmedLine = text::trimmed(line);
    return trimmedLine.starts_with(kNotifyKey) && containsOwnershipMarker(trimmedLine);
  });
}

Status installCodexNotify(std::string_view cliPath, const std::filesystem::path& location) {
  if (!text::isValidUTF8(cliPath)) {
    return Error{"Unable to encode a string that is not valid UTF-8."};
  }
  Result<std::optional<std::string>> existing = readCodexText(location);
  if (!existing.ok()) return existing.error();
  std::optional<std::string> updated =
      codexTextWithNotify(existing->value_or(std::string()), cliPath);
  if (!updated) return AIHookBridgeError::conflictingCodexNotify(location).toError();
  if (Status created = platform::createDirectories(location.parent_path()); !created.ok()) {
    return created;
  }
  return platform::replaceFileAtomically(location, *updated);
}

Status removeCodexNotify(const std::filesystem::path& location) {
  Result<std::optional<std::string>> existing = readCodexText(location);
  if (!existing.ok()) return existing.error();
  if (!existing->has_value()) return success();
  return platform::replaceFileAtomically(location, codexTextWithoutNotify(**existing));
}

Status installCodexHooks(std::string_view cliPath, const std::filesystem::path& location) {
  return installCodexNotify(cliPath, location);
}

Status uninstallCodexHooks(const std::filesystem::path& location) {
  return removeCodexNotify(location);
}

bool isCodexInstalled(const std::filesystem::path& location) {
  Result<std::optional<std::string>> existing = readCodexText(location);
  return existing.ok() && existing->has_value() && codexTextHasNotify(**existing);
}

}  // namespace tailwick::hooks
