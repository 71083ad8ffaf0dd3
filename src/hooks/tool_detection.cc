#include "tailwick/hooks/tool_detection.h"

#include <unistd.h>

#include <string_view>
#include <system_error>
#include <vector>

#include "tailwick/platform/paths.h"

#ifndef TAILWICK_INSTALL_BINDIR
#define TAILWICK_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace tailwick::hooks {
namespace {

// A probe path: relative ones are below home, absolute ones below the system root.
std::filesystem::path resolved(std::string_view path, const ProbeRoots& roots) {
  const std::filesystem::path probe(path);
  if (probe.is_absolute()) return roots.system / probe.relative_path();
  return roots.home / probe;
}

bool exists(std::string_view path, const ProbeRoots& roots) {
  if (path.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(resolved(path, roots), error);
}

bool isExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

struct DetectionRow {
  AICodingTool value;
  std::string_view homePath;
  std::string_view applicationPath;  // empty when the tool has no desktop application
};

// The tools with installers of their own. The home probe comes first; the result is the same
// either way, it is only the cheaper and likelier one.
constexpr DetectionRow kDedicatedDetection[] = {
    {AICodingTool::antigravity, ".gemini", "/Applications/Antigravity.app"},
    {AICodingTool::claudeCode, ".claude", {}},
    {AICodingTool::cursor, ".cursor", "/Applications/Cursor.app"},
    {AICodingTool::windsurf, ".codeium/windsurf", "/Applications/Windsurf.app"},
    {AICodingTool::geminiCLI, ".gemini/settings.json", {}},
    {AICodingTool::codexCLI, ".codex", {}},
};

// Of the generic tools only Kiro ships a desktop application.
constexpr DetectionRow kAgentApplications[] = {
    {AICodingTool::kiro, {}, "/Applications/Kiro.app"},
};

template <std::size_t N>
const DetectionRow* rowOf(const DetectionRow (&table)[N], AICodingTool tool) {
  for (const DetectionRow& row : table) {
    if (row.value == tool) return &row;
  }
  return nullptr;
}

constexpr std::string_view kCLIName = "tailwick-cli";
constexpr std::string_view kSystemApplicationCLI =
    "/Applications/Tailwick.app/Contents/MacOS/tailwick-cli";
constexpr std::string_view kUserApplicationCLI =
    "Applications/Tailwick.app/Contents/MacOS/tailwick-cli";
constexpr std::string_view kBundleCLI = "Contents/MacOS/tailwick-cli";
constexpr std::string_view kUserLocalCLI = ".local/bin/tailwick-cli";
constexpr std::string_view kSystemCLIs[] = {"/usr/local/bin/tailwick-cli", "/usr/bin/tailwick-cli"};

}  // namespace

ProbeRoots currentProbeRoots() { return {platform::homeDirectory(), "/"}; }

bool isAgentDetected(const AgentHookSpec& spec, const ProbeRoots& roots) {
  if (exists(spec.detectDirectory, roots)) return true;
  const DetectionRow* application = rowOf(kAgentApplications, spec.tool);
  return application && exists(application->applicationPath, roots);
}

std::string_view homeDetectionPath(AICodingTool tool) {
  if (const DetectionRow* row = rowOf(kDedicatedDetection, tool)) return row->homePath;
  const AgentHookSpec* spec = AgentHookSpec::spec(tool);
  return spec ? spec->detectDirectory : std::string_view();
}

bool isDetected(AICodingTool tool, const ProbeRoots& roots) {
  if (const DetectionRow* row = rowOf(kDedicatedDetection, tool)) {
    return exists(row->homePath, roots) || exists(row->applicationPath, roots);
  }
  const AgentHookSpec* spec = AgentHookSpec::spec(tool);
  return spec && isAgentDetected(*spec, roots);
}

std::filesystem::path installPrefixCLIPath() {
  return std::filesystem::path(TAILWICK_INSTALL_BINDIR) / kCLIName;
}

std::string defaultCLIPath(const std::optional<std::filesystem::path>& bundleURL,
                           const ProbeRoots& roots) {
  std::vector<std::filesystem::path> candidates = {
      resolved(kSystemApplicationCLI, roots),
      roots.home / kUserApplicationCLI,
  };
  if (bundleURL) candidates.push_back(*bundleURL / kBundleCLI);
  candidates.push_back(roots.home / kUserLocalCLI);
  const std::filesystem::path installed = resolved(installPrefixCLIPath().native(), roots);
  candidates.push_back(installed);
  for (std::string_view path : kSystemCLIs) candidates.push_back(resolved(path, roots));

  for (const std::filesystem::path& candidate : candidates) {
    if (isExecutableFile(candidate)) return candidate.string();
  }
#ifdef __APPLE__
  return resolved(kSystemApplicationCLI, roots).string();
#else
  // Hook entries must name an executable; the prefix this build installs to is the likeliest
  // place for one to appear later.
  return installed.string();
#endif
}

}  // namespace tailwick::hooks
