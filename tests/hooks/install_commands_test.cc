// install-hooks and uninstall-hooks through the real binary, always inside a sandboxed home: the
// report lines and statuses, the targets and their aliases, "all", and what reaches the files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "hooks/client_expansion.h"
#include "support/pet_sandbox.h"
#include "tailwick/json/json.h"

namespace tailwick::testing {
namespace {

// Set by the build. Hook files written by this binary are expected to hold exactly this path.
const std::string kBinary = TAILWICK_CLI_PATH;

// A file that does not exist counts as free of the marker, so a removal may delete the file or
// only take our entries out. The marker is the bare program name, which also matches a copy
// started from another folder.
bool containsMarker(const std::filesystem::path& path) {
  return std::filesystem::exists(path) && readFile(path).find("tailwick-cli") != std::string::npos;
}

// A copy of tailwick-cli at `path`, to be started from a place of the test's choosing.
void copyBinary(const std::filesystem::path& path) {
  // copy_file does not create missing folders, so they have to exist first.
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(kBinary, path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The command of our group entry under `event` in the hooks object of the settings at `file`.
std::string ownCommand(const std::filesystem::path& file, std::string_view event) {
  // Walks hooks, then the event's list, then the first handler of each entry, as in {"hooks":
  // {"Stop": [{"hooks": [{"command": "..."}]}]}}. A file that does not parse, a missing member or
  // a list without our program gives an empty string, which then fails the caller's comparison
  // instead of crashing the test.
  const Result<Json> settings = json::parse(readFile(file));
  const Json* hooks = settings.ok() ? json::objectMember(*settings, "hooks") : nullptr;
  const Json* list = hooks ? json::arrayMember(*hooks, event) : nullptr;
  if (!list) return {};
  for (const Json& entry : *list) {
    const Json* handlers = json::arrayMember(entry, "hooks");
    // front() needs at least one handler, so an entry with an empty list is passed over and the
    // search goes on.
    if (!handlers || handlers->empty()) continue;
    const std::string* command = json::stringMember(handlers->front(), "command");
    // Entries of other programs can stand in the same list; the first command that names
    // tailwick-cli wins.
    if (command && command->find("tailwick-cli") != std::string::npos) return *command;
  }
  return {};
}

// The command of Claude's "Stop" entry of ours.
std::string claudeStopCommand(const PetSandbox& sandbox) {
  return ownCommand(sandbox.home() / ".claude/settings.json", "Stop");
}

// Several targets are aliases that lead to the same file, and upper and lower case do not matter:
// claude and CLAUDE-CODE both end in .claude/settings.json. The plain gemini target means
// Antigravity, while gemini-cli has a settings file of its own.
TEST(InstallHooksCommand, ReportsWhereEachTargetWentAndUninstallTakesItOutAgain) {
  const struct {
    const char* target;
    const char* name;
    const char* file;
  } cases[] = {
      {"claude", "Claude Code", ".claude/settings.json"},
      {"CLAUDE-CODE", "Claude Code", ".claude/settings.json"},
      {"gemini", "Gemini Antigravity", ".gemini/config/hooks.json"},
      {"antigravity", "Gemini Antigravity", ".gemini/config/hooks.json"},
      {"gemini-cli", "Gemini CLI", ".gemini/settings.json"},
      {"GeminiCLI", "Gemini CLI", ".gemini/settings.json"},
      {"cursor", "Cursor", ".cursor/hooks.json"},
      {"windsurf", "Windsurf", ".codeium/windsurf/hooks.json"},
      {"codex-cli", "OpenAI Codex CLI", ".codex/config.toml"},
      {"qwen", "Qwen Code", ".qwen/settings.json"},
      {"droid", "Factory Droid", ".factory/settings.json"},
      {"Auggie", "Augment Auggie", ".augment/settings.json"},
      {"junie", "JetBrains Junie", ".junie/config.json"},
      {"qoder", "Qoder", ".qoder/settings.json"},
      {"copilot", "GitHub Copilot CLI", ".copilot/hooks/tailwick.json"},
      {"grok", "Grok", ".grok/hooks/tailwick.json"},
      {"kiro", "Kiro", ".kiro/hooks/tailwick.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // A fresh home for each target, so that an alias cannot pass on the file its predecessor left
    // behind.
    PetSandbox sandbox;
    const auto file = sandbox.home() / c.file;
    const CliRun installed = sandbox.run({"install-hooks", c.target});
    EXPECT_EQ(installed.exitStatus, 0);
    EXPECT_EQ(installed.standardOutput,
              "Installed Tailwick " + std::string(c.name) + " hooks at " + file.string() + "\n");
    EXPECT_EQ(installed.standardError, "");
    // Looks for the full path and not just the program name, since the hook has to start this
    // binary.
    EXPECT_NE(readFile(file).find(kBinary), std::string::npos);

    const CliRun removed = sandbox.run({"uninstall-hooks", c.target});
    EXPECT_EQ(removed.exitStatus, 0);
    EXPECT_EQ(removed.standardOutput,
              "Removed Tailwick " + std::string(c.name) + " hooks from " + file.string() + "\n");
    EXPECT_EQ(removed.standardError, "");
    EXPECT_FALSE(containsMarker(file));
  }
}

// Factory Droid's hooks may land in the hook files beside its settings as well; the line names
// every file that changed, and keeps the one-file wording when only one did.
TEST(InstallHooksCommand, NamesEveryFactoryDroidFileItChanged) {
  // A hook of the user's in the shape of a Factory Droid hook file. It does not name tailwick-cli,
  // so containsMarker finds only what the install added.
  const std::string usersHooks =
      R"({"SessionStart": [{"hooks": [{"type": "command", "command": "load.sh"}]}]})";
  const struct {
    const char* name;
    std::vector<std::string> hookFiles;  // the user's, beside the settings before the install
    std::vector<std::pair<std::string, std::string>> editedAfter;  // rewritten before the removal
    std::string installedAt;  // "<s>" settings.json, "<h>" hooks.json, "<o>" hooks/hooks.json
    std::string removedFrom;
  } cases[] = {
      {"the settings alone", {}, {}, "<s>", "<s>"},
      {"the settings and hooks.json", {"hooks.json"}, {}, "<s> and <h>", "<s> and <h>"},
      {"all three", {"hooks.json", "hooks/hooks.json"}, {}, "<s>, <h> and <o>", "<s>, <h> and <o>"},
      {"a hooks.json made later holds nothing of ours and is left alone",
       {},
       {{"hooks.json", usersHooks}},
       "<s>",
       "<s>"},
      {"settings emptied by hand: only hooks.json had ours to remove",
       {"hooks.json"},
       {{"settings.json", "{}"}},
       "<s> and <h>",
       "<h>"},
      {"nothing of ours left anywhere: the settings are named as always",
       {},
       {{"settings.json", "{}"}},
       "<s>",
       "<s>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PetSandbox sandbox;
    const auto folder = sandbox.home() / ".factory";
    // The settings exist from the start, with a key that has nothing to do with hooks, so the
    // cases differ only in the hook files beside them.
    sandbox.root().write("home/.factory/settings.json", R"({"model": "claude-opus"})");
    for (const std::string& file : c.hookFiles) {
      sandbox.root().write("home/.factory/" + file, usersHooks);
    }
    // Turns the short tokens of the table into this sandbox's real paths, which are not known
    // until the sandbox exists. "<s> and <h>" becomes the path of settings.json, the word and,
    // then the path of hooks.json.
    const auto files = [&](std::string text) {
      for (const auto& [token, file] : {std::pair{"<s>", "settings.json"},
                                        {"<h>", "hooks.json"},
                                        {"<o>", "hooks/hooks.json"}}) {
        // Searches from the beginning after each replacement and stops when the token is gone; the
        // 3 below is the length of each token.
        for (std::size_t at; (at = text.find(token)) != std::string::npos;) {
          text.replace(at, 3, (folder / file).string());
        }
      }
      return text;
    };

    const CliRun installed = sandbox.run({"install-hooks", "droid"});
    EXPECT_EQ(installed.exitStatus, 0);
    EXPECT_EQ(installed.standardOutput,
              "Installed Tailwick Factory Droid hooks at " + files(c.installedAt) + "\n");
    EXPECT_EQ(installed.standardError, "");
    // Hook files that were there before the install must have received our hooks too, not just be
    // named in the report.
    for (const std::string& file : c.hookFiles) EXPECT_TRUE(containsMarker(folder / file)) << file;

    // These edits fall between install and removal, so the removal has to report what it finds now
    // and not what was installed. With the settings reset to {}, only hooks.json still holds our
    // hooks and only it is named.
    for (const auto& [file, contents] : c.editedAfter) {
      sandbox.root().write("home/.factory/" + file, contents);
    }
    const CliRun removed = sandbox.run({"uninstall-hooks", "droid"});
    EXPECT_EQ(removed.exitStatus, 0);
    EXPECT_EQ(removed.standardOutput,
              "Removed Tailwick Factory Droid hooks from " + files(c.removedFrom) + "\n");
    EXPECT_EQ(removed.standardError, "");
    // Walks the whole folder instead of the table's files, so a leftover in a file the report did
    // not name is caught as well.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        EXPECT_FALSE(containsMarker(entry.path())) << entry.path();
      }
    }
  }
}

// A missing target prints the usage on standard output besides the error, while an unknown target
// or a refused file prints the error alone. All of them end with status 1.
TEST(InstallHooksCommand, RejectsMissingAndUnknownTargetsAndReportsRefusedFiles) {
  // One sandbox serves every case because none of them may change a file; the two reads at the end
  // confirm that.
  PetSandbox sandbox;
  const std::string usageText = sandbox.run({"help"}).standardOutput;
  // [1] parses as JSON but is an array, so it is refused for not being an object.
  const auto claude = sandbox.root().write("home/.claude/settings.json", "[1]\n");
  const auto codex = sandbox.root().write("home/.codex/config.toml", "notify = [\"say\"]\n");
  const std::string notAnObject = "Existing config at " + claude.string() +
                                  " is not a valid JSON object; refusing to overwrite.";

  const struct {
    std::vector<std::string> arguments;
    std::string standardOutput;
    std::string standardError;
  } cases[] = {
      {{"install-hooks"}, usageText, "tailwick-cli: install-hooks needs a tool or all\n"},
      {{"uninstall-hooks"}, usageText, "tailwick-cli: uninstall-hooks needs a tool or all\n"},
      {{"install-hooks", "Foo"}, "", "tailwick-cli: unknown target 'Foo'\n"},
      {{"uninstall-hooks", "Foo"}, "", "tailwick-cli: unknown target 'Foo'\n"},
      {{"install-hooks", "factory"}, "", "tailwick-cli: unknown target 'factory'\n"},
      {{"install-hooks", "claude"},
       "",
       "tailwick-cli: failed to install hooks: " + notAnObject + "\n"},
      {{"uninstall-hooks", "claude"},
       "",
       "tailwick-cli: failed to uninstall hooks: " + notAnObject + "\n"},
      {{"install-hooks", "codex"},
       "",
       "tailwick-cli: failed to install hooks: Existing config at " + codex.string() +
           " already has a custom `notify =` command; please add tailwick-cli manually.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CliRun run = sandbox.run(c.arguments);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardOutput, c.standardOutput);
    EXPECT_EQ(run.standardError, c.standardError);
  }
  EXPECT_EQ(readFile(claude), "[1]\n");
  EXPECT_EQ(readFile(codex), "notify = [\"say\"]\n");
}

// A tool counts as detected when its folder is in the home. Antigravity is installed as the
// default only if nothing was detected, not when every detected tool refused. The expected parser
// messages come from json::parse itself, so the table does not repeat its wording.
TEST(InstallHooksAll, InstallsDetectedToolsNamesRefusedOnesAndFallsBackToAntigravity) {
  // The order matters, because the report line is compared as a whole. The last case makes
  // thirteen folders for these fourteen names, as Antigravity and Gemini CLI share .gemini.
  const std::string allFourteen =
      "Gemini Antigravity, Claude Code, Cursor, Windsurf, Gemini CLI, OpenAI Codex CLI, Qwen Code, "
      "Factory Droid, Augment Auggie, JetBrains Junie, Qoder, GitHub Copilot CLI, Grok, Kiro";
  const struct {
    const char* name;
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> files;  // refused: must stay as they are
    std::vector<std::pair<std::string, std::string>> accepted;
    int status;
    std::string standardOutput;
    std::string standardError;  // "<home>" stands for the home folder
    bool antigravity;           // Antigravity's hooks are written
  } cases[] = {
      {"nothing detected",
       {},
       {},
       {},
       0,
       "No AI tool directories detected; installed Gemini Antigravity hooks as default.\n",
       "",
       true},
      {"detected, undetected and refused tools",
       {".claude", ".codex", ".kiro"},
       {{".cursor/hooks.json", "[1]"}},
       {},
       1,
       "Installed Tailwick hooks for: Claude Code, OpenAI Codex CLI, Kiro\n",
       "tailwick-cli: Cursor: Existing config at <home>/.cursor/hooks.json is not a valid JSON "
       "object; refusing to overwrite.\n",
       false},
      {"every detected tool refused: no false claim, no Antigravity",
       {},
       {{".claude/settings.json", "{"}, {".cursor/hooks.json", "[1]"}},
       {},
       1,
       "",
       "tailwick-cli: Claude Code: <home>/.claude/settings.json: " +
           json::parse("{").description() +
           "\ntailwick-cli: Cursor: Existing config at "
           "<home>/.cursor/hooks.json is not a valid JSON object; refusing to overwrite.\n",
       false},
      {"all fourteen",
       {".gemini", ".claude", ".cursor", ".codeium/windsurf", ".codex", ".qwen", ".factory",
        ".augment", ".junie", ".qoder", ".copilot", ".grok", ".kiro"},
       {},
       {{".gemini/settings.json", "{}"}},
       0,
       "Installed Tailwick hooks for: " + allFourteen + "\n",
       "",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PetSandbox sandbox;
    for (const std::string& folder : c.folders) {
      std::filesystem::create_directories(sandbox.home() / folder);
    }
    // A refused file needs no entry among the folders, since writing .cursor/hooks.json brings its
    // folder into being.
    for (const auto& [file, contents] : c.files) sandbox.root().write("home/" + file, contents);
    for (const auto& [file, contents] : c.accepted) sandbox.root().write("home/" + file, contents);

    // Written in capitals here and in small letters for the removal below: both mean every tool.
    const CliRun run = sandbox.run({"install-hooks", "ALL"});
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_EQ(run.standardOutput, c.standardOutput);
    std::string standardError = c.standardError;
    // A loop, since the text may hold the token more than once: the case with two refused tools
    // names the home folder twice. The 6 is the length of the token.
    for (std::size_t at; (at = standardError.find("<home>")) != std::string::npos;) {
      standardError.replace(at, 6, sandbox.home().string());
    }
    EXPECT_EQ(run.standardError, standardError);
    for (const auto& [file, contents] : c.files) {
      EXPECT_EQ(readFile(sandbox.home() / file), contents) << file;
    }
    // Checked in both directions: the file must hold our hooks where Antigravity is expected and
    // must not where it is not.
    EXPECT_EQ(containsMarker(sandbox.home() / ".gemini/config/hooks.json"), c.antigravity);

    // The refused files refuse the removal too, with the same lines.
    const CliRun removed = sandbox.run({"uninstall-hooks", "all"});
    EXPECT_EQ(removed.exitStatus, c.status);
    // This line is the same whether or not a file was refused, so only the status and standard
    // error tell the two outcomes apart.
    EXPECT_EQ(removed.standardOutput,
              "Removed Tailwick hooks from all supported AI tool configs.\n");
    EXPECT_EQ(removed.standardError, standardError);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.home())) {
      if (entry.is_regular_file()) {
        EXPECT_FALSE(containsMarker(entry.path())) << entry.path();
      }
    }
  }
}

// Claude Code and OpenAI Codex CLI both stand before Qwen Code in the order of the report, so
// finding Qwen's hooks in place shows that a refusal does not end the run for the tools after it.
TEST(InstallHooksAll, NamesTheOneRefusedToolOnStandardErrorAndFailsWhileTheOthersAreDone) {
  const struct {
    const char* name;
    const char* file;
    std::string contents;
    std::string why;      // "<file>" stands for the file's path
    bool refusesRemoval;  // a foreign notify is no obstacle to taking ours out
  } cases[] = {
      {"Claude settings that are not an object", ".claude/settings.json", "[1]\n",
       "Claude Code: Existing config at <file> is not a valid JSON object; refusing to overwrite.",
       true},
      {"Claude settings cut short", ".claude/settings.json", R"({"hooks": {)",
       "Claude Code: <file>: " + json::parse(R"({"hooks": {)").description(), true},
      {"a Codex notify of the user's own", ".codex/config.toml", "notify = [\"say\", \"done\"]\n",
       "OpenAI Codex CLI: Existing config at <file> already has a custom `notify =` command; "
       "please add tailwick-cli manually.",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PetSandbox sandbox;
    const auto refused = sandbox.root().write("home/" + std::string(c.file), c.contents);
    // The empty folder is enough for Qwen Code to be detected; the install creates the settings
    // file in it.
    std::filesystem::create_directories(sandbox.home() / ".qwen");
    const auto qwen = sandbox.home() / ".qwen/settings.json";
    std::string why = c.why;
    if (const std::size_t at = why.find("<file>"); at != std::string::npos) {
      why.replace(at, 6, refused.string());
    }

    const CliRun installed = sandbox.run({"install-hooks", "all"});
    // One refusal makes the status 1 even though Qwen Code was installed.
    EXPECT_EQ(installed.exitStatus, 1);
    EXPECT_EQ(installed.standardOutput, "Installed Tailwick hooks for: Qwen Code\n");
    EXPECT_EQ(installed.standardError, "tailwick-cli: " + why + "\n");
    EXPECT_TRUE(containsMarker(qwen));
    EXPECT_EQ(readFile(refused), c.contents);

    const CliRun removed = sandbox.run({"uninstall-hooks", "all"});
    // Claude settings that cannot be read as an object stop the removal as well. The Codex file
    // can be read and its notify is not ours, so there is nothing to take out and the status is 0.
    EXPECT_EQ(removed.exitStatus, c.refusesRemoval ? 1 : 0);
    EXPECT_EQ(removed.standardOutput,
              "Removed Tailwick hooks from all supported AI tool configs.\n");
    EXPECT_EQ(removed.standardError, c.refusesRemoval ? "tailwick-cli: " + why + "\n" : "");
    EXPECT_FALSE(containsMarker(qwen));
    // The refused file must keep its exact bytes through both commands.
    EXPECT_EQ(readFile(refused), c.contents);
  }
}

// Replacing a file by renaming a new one over it would give it the new file's mode and turn a link
// into a plain file, so both have to be preserved on purpose.
TEST(InstallHooksCommand, KeepsAPrivateFilePrivateAndALinkALink) {
  PetSandbox sandbox;
  const auto settings =
      sandbox.root().write("home/.claude/settings.json", R"({"env":{"KEY":"s"}})");
  ASSERT_EQ(::chmod(settings.c_str(), 0600), 0);
  const auto dotfile = sandbox.root().write("dotfiles/codex.toml", "model = \"o3\"\n");
  std::filesystem::create_directories(sandbox.home() / ".codex");
  // The config is a link to a file outside the home, as with settings kept in a dotfiles folder.
  std::filesystem::create_symlink(dotfile, sandbox.home() / ".codex/config.toml");

  for (const char* target : {"claude", "codex"}) {
    ASSERT_EQ(sandbox.run({"install-hooks", target}).exitStatus, 0) << target;
  }
  struct stat status {};
  ASSERT_EQ(::stat(settings.c_str(), &status), 0);
  // The mask keeps the permission bits together with set-user-ID, set-group-ID and sticky, and
  // drops the file type that st_mode also carries.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_TRUE(std::filesystem::is_symlink(sandbox.home() / ".codex/config.toml"));
  // Reads the target of the link, which shows that the edit went through it. The notify line goes
  // above the existing content: in TOML a key written after a table header would belong to that
  // table.
  EXPECT_EQ(readFile(dotfile),
            "# tailwick-hook\nnotify = [\"" + kBinary + "\", \"codex-hook\"]\n\nmodel = \"o3\"\n");
}

// Claude Code runs the command as written; Gemini CLI and Qwen Code first replace `$NAME` and
// `${NAME}` in it with the variables' values. Either way the shell must start this very binary.
TEST(InstallHooksCommand, QuotesThePathSoTheToolsShellRunsExactlyThisProgram) {
  PetSandbox sandbox;
  const std::string folder = R"(odd $HOME ${HOME} "q" `echo x` $(echo y) back\slash)";
  // The install must be run from this copy and not from kBinary, because the path under test is
  // the one the program finds for itself.
  const auto copy = sandbox.root().path() / folder / "tailwick-cli";
  copyBinary(copy);
  // Only the odd folder is escaped by hand. The sandbox's own path is put in as it is, so it must
  // hold no character that needs escaping.
  const std::string quoted =
      "\"" + sandbox.root().path().string() +
      R"(/odd \$""HOME \$""{HOME} \"q\" \`echo x\` \$""(echo y) back\\slash/tailwick-cli")";

  const struct {
    const char* target;
    const char* file;
    const char* event;
    std::string command;
    std::string answer;  // what the hook prints
  } cases[] = {
      {"claude", ".claude/settings.json", "Stop", quoted + " claude-hook Stop", "{}\n"},
      {"gemini-cli", ".gemini/settings.json", "AfterAgent",
       quoted + " gemini-cli-hook AfterAgent || true", "{}\n"},
      {"qwen", ".qwen/settings.json", "Stop", quoted + " agent-hook qwen Stop", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const CliRun installed =
        runProgram(copy.string(), {"install-hooks", c.target}, {}, sandbox.environment());
    ASSERT_EQ(installed.exitStatus, 0) << installed.standardError;
    // Compares the text as read back from the file, so the JSON escaping of its quotes and
    // backslashes is covered along with the shell quoting.
    const std::string command = ownCommand(sandbox.home() / c.file, c.event);
    EXPECT_EQ(command, c.command);

    // The second form is what the shell gets from a client that replaces variables. It uses the
    // same environment as the hook run, so HOME has one value in both.
    for (const std::string& run :
         {command, hooks::testing::expandedLikeTheClients(command, sandbox.environment())}) {
      SCOPED_TRACE(run);
      // Qwen's hook prints nothing, so only a missing program would say anything at all.
      const CliRun hook = runProgram("/bin/sh", {"-c", run}, {}, sandbox.environment());
      EXPECT_EQ(hook.exitStatus, 0);
      // For Gemini CLI the || true hides a program that failed to start, so the status proves
      // nothing there; the printed {} does.
      EXPECT_EQ(hook.standardOutput, c.answer);
      EXPECT_EQ(hook.standardError, "");
    }
  }
}

// The hook must name a path that still works when it is started later, from any folder. Argument 0
// can be a bare name, a relative path or plain wrong, and each case covers one of these.
TEST(InstallHooksCommand, NamesAnExistingExecutableWhateverArgumentZeroSays) {
  PetSandbox sandbox;
  // Installed as package managers do: a link on the search path into a versioned folder.
  const auto versioned = sandbox.root().path() / "opt/tailwick-0.1/bin/tailwick-cli";
  copyBinary(versioned);
  const auto onPath = sandbox.root().path() / "bin/tailwick-cli";
  std::filesystem::create_directories(onPath.parent_path());
  // The first case expects this link and not the versioned file behind it, because the link is the
  // entry found on the search path.
  std::filesystem::create_symlink(versioned, onPath);
  const auto elsewhere = sandbox.root().path() / "elsewhere/tailwick-cli";
  copyBinary(elsewhere);
  const auto userLocal = sandbox.root().write("home/.local/bin/tailwick-cli", "#!/bin/sh\n");
  ::chmod(userLocal.c_str(), 0755);
  Environment environment = sandbox.environment();
  // The sandbox's bin folder comes first, so a tailwick-cli installed on the machine cannot be
  // found before the link.
  environment.emplace_back("PATH", (sandbox.root().path() / "bin").string() + ":/usr/bin:/bin");

  const struct {
    const char* name;
    std::string script;
    std::filesystem::path expected;
  } cases[] = {
      {"started through the search path: the entry that leads to the file that runs",
       "exec tailwick-cli install-hooks claude", onPath},
      {"started by a relative path: the file that runs",
       "cd " + sandbox.root().path().string() +
           " && exec ./elsewhere/tailwick-cli install-hooks claude",
       elsewhere},
      {"an absolute argument 0 that names nothing: the first default that exists",
       "exec -a /nowhere/tailwick-cli " + kBinary + " install-hooks claude", userLocal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Needs bash, as exec -a, which sets argument 0 freely, is not part of the POSIX shell. With
    // exec the program takes the place of the shell, so the status is its own.
    const CliRun run = runProgram("/bin/bash", {"-c", c.script}, {}, environment);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    // The cases share one settings file and the lookup returns the first entry of ours, so an
    // entry left in front by the case before would fail here.
    EXPECT_EQ(claudeStopCommand(sandbox), "\"" + c.expected.string() + "\" claude-hook Stop");
  }
}

}  // namespace
}  // namespace tailwick::testing
