// The command texts that hook entries run, and the marker that makes them recognisable.
//
// The AI tools hand a hook's command text to a shell. The CLI path therefore goes inside double
// quotes with `"`, `\` and the back-quote escaped, so no path, however odd, can run a command of
// its own; an ordinary path is written character for character. A `$` needs more: Gemini CLI and
// Qwen Code replace `$NAME` and `${NAME}` in their settings before the shell sees the command,
// backslash or not, so each `$` is written `\$""` (a literal dollar, then an empty quoted
// string), which no client takes for a variable and which the shell joins back into one word.
// Pure functions; none fails.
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
// "/opt/a\$""b/tailwick-cli" (with the outer quotes).
std::string quotedCLIPath(std::string_view cliPath);

// How a command's exit status reaches the tool. Gemini CLI takes any status but 0 and 1 as a
// refusal that blocks the agent, and Copilot CLI any status but 0 as a refused tool call; for
// them a command that cannot even start (tailwick-cli deleted or moved without uninstall-hooks,
// status 127) must still end with 0, so their commands end in ` || true`.
enum class CommandEnding { asIs, alwaysSucceeds };

// The ending the commands written for `tool` take.
CommandEnding commandEnding(AICodingTool tool);

// `<quoted path> <subcommand> <event>`, for example `"/usr/bin/tailwick-cli" claude-hook Stop`,
// followed by ` || true` when `ending` says so.
std::string hookCommandText(std::string_view cliPath, std::string_view subcommand,
                            std::string_view event, CommandEnding ending = CommandEnding::asIs);

// `<quoted path> agent-hook <tool id> <event>`, the command of every generic tool, with the
// tool's own ending.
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
