// Whether a tool seems to be present for the current user, and where the tailwick-cli executable
// that hook entries should run is.
//
// Read-only probes of the file system. A probe that cannot be made (no permission, a broken link)
// counts as nothing there; none of these fail. The absolute application paths are macOS places
// and simply find nothing elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tailwick/hooks/agent_hook_spec.h"
#include "tailwick/hooks/ai_coding_tool.h"

namespace tailwick::hooks {

// Where the probes look: paths starting with a dot are taken below `home`, absolute ones below
// `system`. The real places are the current user's home and "/"; tests use a scratch folder.
struct ProbeRoots {
  std::filesystem::path home;
  std::filesystem::path system = "/";
};

// The current user's home directory and the real root.
ProbeRoots currentProbeRoots();

// A tool is present when its folder exists below home (for Gemini CLI its settings file, since
// Antigravity creates the shared .gemini folder too) or, for Antigravity, Cursor, Windsurf and
// Kiro, when its macOS application is installed.
bool isDetected(AICodingTool tool, const ProbeRoots& roots = currentProbeRoots());

// A generic tool is present when its detectDirectory exists below home; only Kiro also counts its
// macOS application.
bool isAgentDetected(const AgentHookSpec& spec, const ProbeRoots& roots = currentProbeRoots());

// The entry below home whose existence isDetected takes as the tool's presence, written relative
// to home: ".codex", ".codeium/windsurf", ".gemini/settings.json". Every tool has one.
std::string_view homeDetectionPath(AICodingTool tool);

// Where this build installs tailwick-cli: the install prefix's bin folder, as configured at build
// time.
std::filesystem::path installPrefixCLIPath();

// The path of tailwick-cli to write into hook commands: the first executable file among
//   /Applications/Tailwick.app/Contents/MacOS/tailwick-cli,
//   ~/Applications/Tailwick.app/Contents/MacOS/tailwick-cli,
//   <bundleURL>/Contents/MacOS/tailwick-cli (when a bundle is given),
//   ~/.local/bin/tailwick-cli, installPrefixCLIPath(), /usr/local/bin/tailwick-cli,
//   /usr/bin/tailwick-cli.
// When none is found: the macOS application path on macOS, installPrefixCLIPath() elsewhere,
// each below roots.system.
std::string defaultCLIPath(const std::optional<std::filesystem::path>& bundleURL,
                           const ProbeRoots& roots = currentProbeRoots());

}  // namespace tailwick::hooks
