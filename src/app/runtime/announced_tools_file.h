// The AI tools the pet has already told the user about, so that it never asks twice:
// $XDG_STATE_HOME/Tailwick/announced-tools.json (or ~/.local/state/...), the tools' identifiers
// in order:
//   { "announced" : [ "codex", "cursor" ] }
// Written atomically whenever the list changes.
#pragma once

#include <filesystem>
#include <optional>
#include <set>

#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

using AnnouncedTools = std::set<hooks::AICodingTool>;

std::filesystem::path defaultAnnouncedToolsPath();

// The tools in the file; none when there is no file. An identifier that names no tool of this
// version is passed over, so a newer pet's file still reads. Fails with "<path>: <reason>" for a
// file that cannot be read or is not such a document.
Result<AnnouncedTools> readAnnouncedTools(const std::filesystem::path& path);

// Creates the folder when missing and replaces the file.
Status writeAnnouncedTools(const std::filesystem::path& path, const AnnouncedTools& tools);

// What a pet starting to look for tools goes on with: the file's tools; for a file that does not
// read, none, with the file moved aside (see platform::setAside) so that the next write does not
// lose it, and `problem` saying so: "<path>: <reason> (moved aside to <new path>)", or "(left as
// it is: <why it could not be moved>)".
struct AnnouncedToolsRead {
  AnnouncedTools tools;
  std::optional<std::string> problem;
};
AnnouncedToolsRead takeAnnouncedTools(const std::filesystem::path& path);

}  // namespace tailwick::app
