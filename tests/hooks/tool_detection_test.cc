#include "tailwick/hooks/tool_detection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tailwick::hooks {
namespace {

using tailwick::testing::TempDir;

// A scratch home and a scratch system root, side by side.
class ProbeSandbox {
 public:
  ProbeSandbox() {
    std::filesystem::create_directories(roots().home);
    std::filesystem::create_directories(roots().system);
  }
  ProbeRoots roots() const { return {dir_.path() / "home", dir_.path() / "root"}; }

  void makeDirectory(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path);
  }
  void makeFile(const std::filesystem::path& path, bool executable) const {
    std::filesystem::create_directories(path.parent_path());
    dir_.write(std::filesystem::relative(path, dir_.path()), "#!/bin/sh\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
  }

 private:
  TempDir dir_;
};

std::set<AICodingTool> detectedTools(const ProbeRoots& roots) {
  std::set<AICodingTool> found;
  for (AICodingTool tool : kAllCodingTools) {
    if (isDetected(tool, roots)) found.insert(tool);
  }
  return found;
}

TEST(IsDetected, FollowsEachToolsHomeFolderAndApplication) {
  using T = AICodingTool;
  const struct {
    const char* name;
    std::vector<const char*> homeDirectories;
    std::vector<const char*> homeFiles;
    std::vector<const char*> systemDirectories;
    std::set<AICodingTool> detected;
  } cases[] = {
      {"nothing installed", {}, {}, {}, {}},
      {"the shared .gemini folder alone is Antigravity's", {".gemini"}, {}, {}, {T::antigravity}},
      {"Gemini CLI needs its settings file",
       {},
       {".gemini/settings.json"},
       {},
       {T::antigravity, T::geminiCLI}},
      {"home folders",
       {".claude", ".cursor", ".codeium/windsurf", ".codex"},
       {},
       {},
       {T::claudeCode, T::cursor, T::windsurf, T::codexCLI}},
      {".codeium alone is not Windsurf", {".codeium"}, {}, {}, {}},
      {"generic tools' folders",
       {".qwen", ".factory", ".augment", ".junie", ".qoder", ".copilot", ".grok", ".kiro"},
       {},
       {},
       {T::qwenCode, T::factoryDroid, T::auggie, T::junie, T::qoder, T::copilotCLI, T::grok,
        T::kiro}},
      {"a file counts as much as a folder", {}, {".claude"}, {}, {T::claudeCode}},
      {"applications",
       {},
       {},
       {"Applications/Antigravity.app", "Applications/Cursor.app", "Applications/Windsurf.app",
        "Applications/Kiro.app"},
       {T::antigravity, T::cursor, T::windsurf, T::kiro}},
      {"no other application counts",
       {},
       {},
       {"Applications/Claude.app", "Applications/Qwen.app", "Applications/Grok.app",
        "Applications/Gemini.app", "Applications/Codex.app"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeSandbox sandbox;
    const ProbeRoots roots = sandbox.roots();
    for (const char* path : c.homeDirectories) sandbox.makeDirectory(roots.home / path);
    for (const char* path : c.homeFiles) sandbox.makeFile(roots.home / path, false);
    for (const char* path : c.systemDirectories) sandbox.makeDirectory(roots.system / path);
    EXPECT_EQ(detectedTools(roots), c.detected);
  }
}

TEST(IsAgentDetected, AgreesWithIsDetectedForEveryGenericTool) {
  ProbeSandbox sandbox;
  const ProbeRoots roots = sandbox.roots();
  sandbox.makeDirectory(roots.home / ".junie");
  sandbox.makeDirectory(roots.system / "Applications/Kiro.app");
  for (const AgentHookSpec& spec : AgentHookSpec::all()) {
    SCOPED_TRACE(rawValue(spec.tool));
    const bool expected = spec.tool == AICodingTool::junie || spec.tool == AICodingTool::kiro;
    EXPECT_EQ(isAgentDetected(spec, roots), expected);
    EXPECT_EQ(isDetected(spec.tool, roots), expected);
  }
}

TEST(HomeDetectionPath, IsTheEntryThatMakesEachToolPresent) {
  using T = AICodingTool;
  const std::pair<AICodingTool, std::string_view> expected[] = {
      {T::antigravity, ".gemini"},
      {T::claudeCode, ".claude"},
      {T::cursor, ".cursor"},
      {T::windsurf, ".codeium/windsurf"},
      {T::geminiCLI, ".gemini/settings.json"},
      {T::codexCLI, ".codex"},
      {T::qwenCode, ".qwen"},
      {T::factoryDroid, ".factory"},
      {T::auggie, ".augment"},
      {T::junie, ".junie"},
      {T::qoder, ".qoder"},
      {T::copilotCLI, ".copilot"},
      {T::grok, ".grok"},
      {T::kiro, ".kiro"},
  };
  ASSERT_EQ(std::size(expected), std::size(kAllCodingTools));
  for (const auto& [tool, path] : expected) {
    SCOPED_TRACE(rawValue(tool));
    EXPECT_EQ(homeDetectionPath(tool), path);
    // That entry alone is enough, and nothing is detected without it.
    ProbeSandbox sandbox;
    const ProbeRoots roots = sandbox.roots();
    EXPECT_FALSE(isDetected(tool, roots));
    sandbox.makeFile(roots.home / path, false);
    EXPECT_TRUE(isDetected(tool, roots));
  }
}

TEST(IsDetected, AnUnreadableOrBrokenPathCountsAsAbsent) {
  ProbeSandbox sandbox;
  const ProbeRoots roots = sandbox.roots();
  std::filesystem::create_symlink(roots.home / "nowhere", roots.home / ".claude");
  EXPECT_FALSE(isDetected(AICodingTool::claudeCode, roots));
  EXPECT_FALSE(isDetected(AICodingTool::claudeCode, ProbeRoots{roots.home / "missing", "/nope"}));
}

TEST(DefaultCLIPath, TakesTheFirstExecutableCandidate) {
  const std::string prefixed = installPrefixCLIPath().relative_path().string();
  const std::string appCli = "Applications/Tailwick.app/Contents/MacOS/tailwick-cli";
  const struct {
    const char* name;
    std::vector<std::string> systemExecutables;
    std::vector<std::string> homeExecutables;
    std::vector<std::string> bundleExecutables;
    std::vector<std::string> nonExecutables;  // below the system root
    bool withBundle;
    std::string expected;  // relative to the sandbox: "root/...", "home/..." or "bundle/..."
  } cases[] = {
      {"nothing installed falls back to the install prefix",
       {},
       {},
       {},
       {},
       false,
       "root/" + prefixed},
      {"the system-wide application wins over the user's",
       {appCli},
       {appCli},
       {},
       {},
       true,
       "root/" + appCli},
      {"the user's application", {}, {appCli}, {}, {}, true, "home/" + appCli},
      {"the bundle comes after both applications",
       {},
       {".local/bin/tailwick-cli"},
       {"Contents/MacOS/tailwick-cli"},
       {},
       true,
       "bundle/Contents/MacOS/tailwick-cli"},
      {"without a bundle location the bundle is not looked at",
       {},
       {},
       {"Contents/MacOS/tailwick-cli"},
       {},
       false,
       "root/" + prefixed},
      {"the user's local bin before the install prefix",
       {prefixed},
       {".local/bin/tailwick-cli"},
       {},
       {},
       false,
       "home/.local/bin/tailwick-cli"},
      {"the install prefix before the system folders",
       {prefixed, "usr/local/bin/tailwick-cli", "usr/bin/tailwick-cli"},
       {},
       {},
       {},
       false,
       "root/" + prefixed},
      {"/usr/local/bin before /usr/bin",
       {"usr/local/bin/tailwick-cli", "usr/bin/tailwick-cli"},
       {},
       {},
       {},
       false,
       "root/usr/local/bin/tailwick-cli"},
      {"/usr/bin last", {"usr/bin/tailwick-cli"}, {}, {}, {}, false, "root/usr/bin/tailwick-cli"},
      {"a file that is not executable is passed over",
       {"usr/bin/tailwick-cli"},
       {},
       {},
       {appCli},
       false,
       "root/usr/bin/tailwick-cli"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ProbeRoots roots{dir.path() / "home", dir.path() / "root"};
    const auto make = [&](const std::filesystem::path& path, mode_t mode) {
      dir.write(std::filesystem::relative(path, dir.path()), "#!/bin/sh\n");
      ::chmod(path.c_str(), mode);
    };
    for (const auto& path : c.systemExecutables) make(roots.system / path, 0755);
    for (const auto& path : c.homeExecutables) make(roots.home / path, 0755);
    for (const auto& path : c.bundleExecutables) make(dir.path() / "bundle" / path, 0755);
    for (const auto& path : c.nonExecutables) make(roots.system / path, 0644);
    const std::optional<std::filesystem::path> bundle =
        c.withBundle ? std::optional(dir.path() / "bundle") : std::nullopt;
    EXPECT_EQ(defaultCLIPath(bundle, roots), (dir.path() / c.expected).string());
  }
}

TEST(DefaultCLIPath, ADirectoryNamedLikeTheExecutableIsPassedOver) {
  TempDir dir;
  const ProbeRoots roots{dir.path() / "home", dir.path() / "root"};
  std::filesystem::create_directories(roots.home / ".local/bin/tailwick-cli");
  EXPECT_EQ(defaultCLIPath(std::nullopt, roots),
            (roots.system / installPrefixCLIPath().relative_path()).string());
}

TEST(DefaultCLIPath, InstallPrefixPathIsAbsoluteAndNamesTheExecutable) {
  EXPECT_TRUE(installPrefixCLIPath().is_absolute());
  EXPECT_EQ(installPrefixCLIPath().filename(), "tailwick-cli");
}

}  // namespace
}  // namespace tailwick::hooks
