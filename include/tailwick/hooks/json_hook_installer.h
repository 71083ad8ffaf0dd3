// Installing and removing the system's hooks in the JSON configurations of Claude Code, Cursor,
// Windsurf, Gemini CLI and Gemini Antigravity.
//
// Each operation is one read-modify-write of the file at `location`: the user's other settings
// and hook entries are carried through in their order and places, only the own entries are
// added or removed, and the file is replaced atomically. A file that cannot be read or parsed, or
// whose top level is not an object, fails (with the read failure, the parser's description or
// AIHookBridgeError::invalidJSONObject) and is left exactly as it was.
#pragma once

#include <filesystem>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick::hooks {

// One group entry per Claude event, running `"<cli>" claude-hook <event>`; "PreToolUse" and
// "PostToolUse" carry an empty "matcher".
Status installClaudeHooks(std::string_view cliPath, const std::filesystem::path& location);
// One flat entry per Cursor event; a missing "version" becomes 1.
Status installCursorHooks(std::string_view cliPath, const std::filesystem::path& location);
// One flat entry per Windsurf event.
Status installWindsurfHooks(std::string_view cliPath, const std::filesystem::path& location);
// One group entry per Gemini CLI event; "AfterTool" carries an empty "matcher".
Status installGeminiCLIHooks(std::string_view cliPath, const std::filesystem::path& location);

// Remove every own entry from every hook list. A missing file is not created and a file without
// a "hooks" object is not rewritten. Cursor's "version" stays.
Status uninstallClaudeHooks(const std::filesystem::path& location);
Status uninstallCursorHooks(const std::filesystem::path& location);
Status uninstallWindsurfHooks(const std::filesystem::path& location);
Status uninstallGeminiCLIHooks(const std::filesystem::path& location);

// `root` with its "tailwick" member replaced, in its place, by the system's enabled Antigravity
// block (keys sorted); a missing one is appended after the other members.
OrderedJson withAntigravityBlock(OrderedJson root, std::string_view cliPath);

// Writes the "tailwick" block into Antigravity's hooks file; all other members stay.
Status installAntigravityHooks(std::string_view cliPath, const std::filesystem::path& location);

// Deletes the "tailwick" member. A missing file is not created; an existing one is rewritten even
// when it had no block.
Status uninstallAntigravityHooks(const std::filesystem::path& location);

}  // namespace tailwick::hooks
