// The command texts that hook entries run, and the marker that makes them recognisable.
//
// The AI tools hand a hook's command text to a shell. The CLI path therefore goes inside double
// quotes with the four characters that stay special there (`"`, `\`, `$` and the back-quote)
// escaped, so no path, however odd, can run a command of its own; an ordinary path is written
// character for character. Pure functions; none fails.
#pragma once

#include <string>
#include <string_view>

#include "tailwick/hooks/ai_coding_tool.h"

namespace tailwick::hooks {

// Every hook entry the system writes contains this text, and only entries containing it are
// taken for the system's own: installers replace them, removers delete them, checks look for them.
inline constexpr std::string_view kOwnershipMarker = "tailwick-cli";

// True when `text` contains the ownership marker.
bool containsOwnershipMarker(std::string_view text);

// The CLI path in double quotes, shell-escaped: /opt/a$b/tailwick-cli gives
// "/opt/a\$b/tailwick-cli" (with the quotes).
std::string quotedCLIPath(std::string_view cliPath);

// `<quoted path> <subcommand> <event>`, for example `"/usr/bin/tailwick-cli" claude-hook Stop`.
std::string hookCommandText(std::string_view cliPath, std::string_view subcommand,
                            std::string_view event);

// `<quoted path> agent-hook <tool id> <event>`, the command of every generic tool.
std::string agentHookCommandText(std::string_view cliPath, AICodingTool tool,
                                 std::string_view event);

// The start of every Claude Code command written for this CLI path: the quoted path and
// " claude-hook".
std::string claudeCommandPrefix(std::string_view cliPath);

// `text` as a TOML basic string, quotes included: `"` and `\` escaped, and the control characters
// TOML forbids inside a string written as escapes, so a path can neither end the string nor the
// line.
std::string tomlBasicString(std::string_view text);

}  // namespace tailwick::hooks
