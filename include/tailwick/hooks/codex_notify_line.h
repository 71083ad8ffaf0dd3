// OpenAI Codex CLI's hook: one top-level `notify` command in ~/.codex/config.toml that receives
// all of Codex's events.
//
// The file is edited as lines of text, not parsed: two lines belong to the system, the marker
// comment "# tailwick-hook" and the notify line, and they always sit at the top of the file,
// before any table header, where TOML wants top-level keys. Every other line is carried through
// in order. A line ends at a line feed or a carriage return and line feed (the only line ends
// TOML knows); the file is written back with line feeds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tailwick/platform/result.h"

namespace tailwick::hooks {

inline constexpr std::string_view kCodexMarkerLine = "# tailwick-hook";

// `notify = ["<cli path as a TOML string>", "codex-hook"]`.
std::string codexNotifyLine(std::string_view cliPath);

// A line is own when, trimmed, it is exactly the marker, or it starts with "notify" and contains
// the ownership marker.
bool isOwnCodexLine(std::string_view line);

// `text` split into lines as Codex's file is: at LF, a CR before the LF belonging to the break.
// A text ending in a break yields an empty last line; the empty text yields one empty line.
std::vector<std::string> splitCodexLines(std::string_view text);

// `text` with its own lines replaced by the marker and the notify line at the top, then an empty
// line, then the rest with leading blank lines dropped; it ends with a line feed. Nothing when a
// line before the first table header ("[" after trimming) starts with "notify" and contains "=":
// the user's own notify command, which must not be overwritten.
std::optional<std::string> codexTextWithNotify(std::string_view text, std::string_view cliPath);

// `text` without its own lines and without leading blank lines; a text left non-empty ends with
// a line feed.
std::string codexTextWithoutNotify(std::string_view text);

// True when a line contains the marker text anywhere, or a trimmed line starts with "notify" and
// contains the ownership marker.
bool codexTextHasNotify(std::string_view text);

// Rewrites the file at `location` with codexTextWithNotify, creating it and its folders when
// missing. Fails, writing nothing, when the file cannot be read or is not UTF-8 text, with
// AIHookBridgeError::conflictingCodexNotify on a foreign top-level notify, and when the CLI path
// is not UTF-8 (TOML cannot hold it).
Status installCodexNotify(std::string_view cliPath, const std::filesystem::path& location);

// Rewrites the file at `location` with codexTextWithoutNotify, even when nothing was own; an
// emptied file stays, empty. A missing file is left missing. Fails, writing nothing, when the
// file cannot be read or is not UTF-8 text.
Status removeCodexNotify(const std::filesystem::path& location);

// The entry points of the install dispatch; the same as the two above.
Status installCodexHooks(std::string_view cliPath, const std::filesystem::path& location);
Status uninstallCodexHooks(const std::filesystem::path& location);

// codexTextHasNotify on the file's text; false when it cannot be read or is not UTF-8.
bool isCodexInstalled(const std::filesystem::path& location);

}  // namespace tailwick::hooks
