// Times whole processes side by side: each round starts every case once, in turn, so a change
// in the machine's load hits all cases alike. A listener on the pet's socket accepts and reads
// every message, as the pet would.
//
//   hook_latency --runs N --warmup W --baseline LABEL CASE...
//   CASE is "label|stdin-file|program arg arg..." (stdin-file "-" means /dev/null)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Case {
  std::string label;
  std::string stdinPath;
  std::vector<std::string> argv;
  std::vector<double> microseconds;
  long peakResidentKiB = 0;
};

Case parseCase(const std::string& text) {
  Case result;
  const auto first = text.find('|');
  const auto second = text.find('|', first + 1);
  result.label = text.substr(0, first);
  result.stdinPath = text.substr(first + 1, second - first - 1);
  std::istringstream words(text.substr(second + 1));
  for (std::string word; words >> word;) result.argv.push_back(word);
  return result;
}

class Listener {
 public:
  explicit Listener(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 128) != 0) {
      std::perror("listen");
      std::exit(1);
    }
    thread_ = std::thread([this] { serve(); });
  }
  ~Listener() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  long messages() const { return messages_; }

 private:
  void serve() {
    while (!stop_) {
      pollfd entry{fd_, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      const int connection = ::accept(fd_, nullptr, nullptr);
      if (connection < 0) continue;
      char buffer[4096];
      bool gotBytes = false;
      for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;) gotBytes = true;
      ::close(connection);
      if (gotBytes) ++messages_;
    }
  }

  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long> messages_{0};
  std::thread thread_;
};

enum class Measure { nothing, time, peakResidentSize };

// One run of the case: start, wait, and note the wall time or the peak resident size. The size
// is measured through the exec shim (see exec_shim.c), whose start-up would blur the time.
void runOnce(Case& c, Measure measure) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, 0, c.stdinPath == "-" ? "/dev/null" : c.stdinPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char sizeReport[] = "/tmp/tw-bench-rss-XXXXXX";
  if (measure == Measure::peakResidentSize) {
    ::close(::mkstemp(sizeReport));
    posix_spawn_file_actions_addopen(&actions, 3, sizeReport, O_WRONLY | O_TRUNC, 0);
  }
  std::vector<char*> argv;
  std::string shim = EXEC_SHIM_PATH;
  if (measure == Measure::peakResidentSize) argv.push_back(shim.data());
  for (auto& word : c.argv) argv.push_back(word.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  if (measure == Measure::time) {
    c.microseconds.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
  } else if (measure == Measure::peakResidentSize) {
    long kib = 0;
    if (FILE* report = std::fopen(sizeReport, "r")) {
      if (std::fscanf(report, "%ld", &kib) != 1) kib = 0;
      std::fclose(report);
    }
    ::unlink(sizeReport);
    c.peakResidentKiB = std::max(c.peakResidentKiB, kib);
  }
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * (values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 300, warmup = 20;
  std::string baseline;
  std::vector<Case> cases;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--runs" && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (word == "--warmup" && i + 1 < argc)
      warmup = std::atoi(argv[++i]);
    else if (word == "--baseline" && i + 1 < argc)
      baseline = argv[++i];
    else
      cases.push_back(parseCase(word));
  }
  if (cases.empty()) {
    std::fprintf(
        stderr,
        "usage: hook_latency --runs N --warmup W --baseline LABEL 'label|stdin|program args'...\n");
    return 2;
  }

  char folder[] = "/tmp/tw-bench-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  const std::string dataHome = folder;
  std::filesystem::create_directories(dataHome + "/Tailwick");
  ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  long delivered = 0;
  {
    Listener pet(dataHome + "/Tailwick/tailwick.sock");
    for (int round = 0; round < warmup + runs; ++round) {
      for (Case& c : cases) runOnce(c, round >= warmup ? Measure::time : Measure::nothing);
    }
    for (int round = 0; round < 5; ++round) {
      for (Case& c : cases) runOnce(c, Measure::peakResidentSize);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    delivered = pet.messages();
  }
  std::filesystem::remove_all(dataHome);

  const Case* reference = &cases.front();
  for (const Case& c : cases) {
    if (c.label == baseline) reference = &c;
  }
  const double referenceMedian = percentile(reference->microseconds, 0.5);
  std::printf("%-28s %10s %10s %10s %9s %11s\n", "case", "median us", "p10 us", "p90 us", "ratio",
              "peak RSS");
  for (const Case& c : cases) {
    const double median = percentile(c.microseconds, 0.5);
    std::printf("%-28s %10.0f %10.0f %10.0f %8.2fx %8ld KiB\n", c.label.c_str(), median,
                percentile(c.microseconds, 0.1), percentile(c.microseconds, 0.9),
                median / referenceMedian, c.peakResidentKiB);
  }
  std::printf("messages received by the listener: %ld of %zu runs\n", delivered,
              static_cast<std::size_t>(warmup + runs + 5) * cases.size());
  return 0;
}
