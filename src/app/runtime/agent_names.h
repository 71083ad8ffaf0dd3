// How the pet names an agent session to the user: the tool by its display name (from the message's
// source), a tag when one tool works twice in one project, and the project.
#pragma once

#include <string>
#include <string_view>

#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/ipc/ipc_message.h"

namespace tailwick::app {

// "Claude Code" for "claude-code", the catalogue's display name for a tool's own name ("codex":
// "OpenAI Codex CLI"), "Command line" for tailwick-cli's own messages, "Agent" for none; any other
// source is shown as it is, without control characters and cut to 24 characters.
std::string agentDisplayName(std::string_view source);

// What goes before a session's text while other sessions are live: "Claude Code · api: ",
// "Claude Code 2 · api: " with a tag, "Claude Code: " without a project. The project is cut to
// 16 characters so that the text keeps most of the bubble.
std::string agentPrefix(std::string_view source, std::string_view tag, std::string_view project);

// The pieces of agentPrefix, for a caller that keeps the name and place of a session: the project
// as the prefix shows it, and the prefix put together from the display name, tag and place.
std::string agentPlace(std::string_view project);
std::string joinedPrefix(std::string_view name, std::string_view tag, std::string_view place);

// The tool as the pet names it in a bubble, shorter than the catalogue's display name: "Codex"
// for OpenAI Codex CLI, "Auggie" for Augment Auggie, "Copilot CLI" for GitHub Copilot CLI.
std::string_view toolShortName(hooks::AICodingTool tool);

// A state in the words the pet's lists use: "needs input", "error", "working", "thinking",
// "done", "idle".
std::string_view agentStateWords(AgentStateValue state);

}  // namespace tailwick::app
