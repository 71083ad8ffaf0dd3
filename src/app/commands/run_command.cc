#include "run_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>

#include "desktop/desktop_host.h"
#include "desktop/login_start.h"
#include "option_parser.h"
#include "runtime/pet_runtime.h"
#include "runtime/process_signals.h"
#include "status/pet_presence.h"
#include "terminal/terminal_pet.h"
#include "terminal/terminal_session.h"

extern char** environ;

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Work that runs on a thread of its own beside the pet: `run` may ask the pet to quit, and `stop`
// is called when the pet has stopped, to end `run` early.
struct Companion {
  std::function<void(TerminalPet&)> run;
  std::function<void()> stop;
};

// Runs the pet in this terminal until it is told to stop, with an optional companion.
int hostInTerminal(CommandStreams& streams, RuntimeOptions options,
                   const std::optional<Companion>& companion) {
  EventManager events;
  Result<PetHost> host = startPetHost(events, std::move(options));
  if (!host.ok()) return fail(streams, host.description());
  // Checked after listening, so that a second pet is told about the first one in any case.
  if (!::isatty(STDOUT_FILENO) || !::isatty(STDIN_FILENO)) {
    return fail(streams, "the terminal pet needs a terminal (run it in one, or in tmux)");
  }
  Result<std::unique_ptr<TerminalSession>> session =
      TerminalSession::open(STDIN_FILENO, STDOUT_FILENO);
  if (!session.ok()) return fail(streams, session.description());

  TerminalPet pet(events, *host->runtime, **session, *host->signals);
  PetPresenceNote note(
      petPresencePath(),
      PetPresence{
          "terminal", false, "the terminal pet sees only the keys typed into its pane", {}});
  pet.afterEachFrame([&note, &runtime = *host->runtime](Clock::time_point now) {
    note.update(runtime.agentSessions(), now, std::chrono::system_clock::now());
  });
  std::thread helper;
  if (companion) helper = std::thread([&] { companion->run(pet); });
  pet.run();
  if (companion) {
    companion->stop();
    helper.join();
  }
  return 0;
}

// --- The demo's session ----------------------------------------------------------------------

// tailwick-cli beside this program (installed together, or in the build tree), else on PATH.
std::string cliPath() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (const fs::path& candidate : {self.parent_path() / "tailwick-cli",
                                      self.parent_path().parent_path() / "cli" / "tailwick-cli"}) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "tailwick-cli";
}

// Runs tailwick-cli with `arguments`, `input` on its standard input and its output discarded (it
// would draw over the pet), and waits for it.
void runCli(const std::string& cli, const std::vector<std::string>& arguments,
            const std::string& input) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {cli};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned =
      cli.find('/') == std::string::npos
          ? ::posix_spawnp(&child, cli.c_str(), &actions, nullptr, argv.data(), environ)
          : ::posix_spawn(&child, cli.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[0]);
  if (spawned == 0 && !input.empty()) {
    [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], input.data(), input.size());
  }
  ::close(pipeEnds[1]);
  if (spawned != 0) return;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

struct DemoStep {
  std::chrono::milliseconds pauseBefore;
  std::vector<std::string> arguments;
  std::string input;  // the hook's payload
};

// A Claude Code turn (a prompt, three tools, a question, done), then a wrapped command, a pin and
// a fetch.
const std::vector<DemoStep>& demoSteps() {
  static const std::vector<DemoStep> steps = {
      {1500ms,
       {"claude-hook", "UserPromptSubmit"},
       R"({"hook_event_name":"UserPromptSubmit","prompt":"Add a dark mode to the settings page"})"},
      {3000ms,
       {"claude-hook", "PreToolUse"},
       R"({"hook_event_name":"PreToolUse","tool_name":"Read","tool_input":{"file_path":"src/settings.tsx"}})"},
      {2500ms,
       {"claude-hook", "PreToolUse"},
       R"({"hook_event_name":"PreToolUse","tool_name":"Edit","tool_input":{"file_path":"src/theme.ts"}})"},
      {2500ms,
       {"claude-hook", "PreToolUse"},
       R"({"hook_event_name":"PreToolUse","tool_name":"Bash","tool_input":{"command":"npm test"}})"},
      {3000ms,
       {"claude-hook", "Notification"},
       R"({"hook_event_name":"Notification","notification_type":"permission_prompt","message":"Claude needs your permission to use Bash"})"},
      {4000ms, {"claude-hook", "Stop"}, R"({"hook_event_name":"Stop"})"},
      {5000ms, {"wrap", "--", "sleep", "3"}, ""},
      {3500ms, {"pin", "Ship the release"}, ""},
      {3000ms, {"fetch"}, ""},
      {4500ms, {"pin", "--clear"}, ""},
  };
  return steps;
}

constexpr auto kDemoEndPause = 3s;

// The user's places, with the autostart entry following launchAtLogin when it changes in the
// profile while the pet runs, to start this program.
RuntimeOptions hostOptions() {
  RuntimeOptions options = RuntimeOptions::standard();
  options.launchAtLoginChanged = [](bool wanted) -> Status {
    const Result<fs::path> program = programToStart(wanted);
    if (!program.ok()) return program.error();
    return followLoginStart(wanted, *program);
  };
  return options;
}

}  // namespace

int runRun(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const bool terminal = options.flag("--terminal");
  const bool desktop = options.flag("--desktop");
  const std::optional<std::string> specDir = options.value("--spec-dir");
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());
  if (terminal && desktop) return fail(streams, "choose one of --terminal and --desktop");
  RuntimeOptions runtime = hostOptions();
  if (specDir) runtime.specDirectory = *specDir;
  if (const char* stats = std::getenv("TAILWICK_FRAME_STATS"); stats && *stats) {
    runtime.statsPath = stats;
  }
  // The window where a display can be reached, else (or when asked) the terminal.
  if (!terminal) {
    const Status opened = openDesktop();
    if (opened.ok()) return hostOnDesktop(streams, std::move(runtime));
    if (desktop) return fail(streams, opened.description());
  }
  return hostInTerminal(streams, std::move(runtime), std::nullopt);
}

int runDemo(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  options.flag("--terminal");  // the only front end the demo has
  const std::optional<std::string> specDir = options.value("--spec-dir");
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());
  RuntimeOptions runtime = hostOptions();
  if (specDir) runtime.specDirectory = *specDir;

  // The script stops early when the pet is closed.
  std::mutex mutex;
  std::condition_variable wake;
  bool closed = false;
  const auto pause = [&](std::chrono::milliseconds length) {
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, length, [&] { return closed; });
  };
  const std::string cli = cliPath();
  Companion script;
  script.run = [&](TerminalPet& pet) {
    for (const DemoStep& step : demoSteps()) {
      if (!pause(step.pauseBefore)) return;
      runCli(cli, step.arguments, step.input);
    }
    if (pause(kDemoEndPause)) pet.requestQuit();
  };
  script.stop = [&] {
    {
      std::lock_guard lock(mutex);
      closed = true;
    }
    wake.notify_all();
  };
  return hostInTerminal(streams, std::move(runtime), script);
}

}  // namespace tailwick::app
