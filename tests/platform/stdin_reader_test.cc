#include "tailwick/platform/stdin_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace tailwick::platform {
namespace {

using namespace std::chrono_literals;

struct TestPipe {
  int read = -1;
  int write = -1;
  TestPipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read = fds[0];
    write = fds[1];
  }
  ~TestPipe() {
    closeWrite();
    ::close(read);
  }
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  void put(const std::string& bytes) {
    ASSERT_EQ(::write(write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
};

// Runs the reader on another thread and fails, instead of hanging, if it has not returned by a
// deadline far beyond any wait of its own.
std::string readWithWatchdog(int fd, std::size_t maxBytes, int firstTimeoutMs) {
  auto reading = std::async(std::launch::async,
                            [=] { return readAvailableData(fd, maxBytes, firstTimeoutMs); });
  if (reading.wait_for(30s) != std::future_status::ready) {
    ADD_FAILURE() << "the reader did not return";
    std::abort();
  }
  return reading.get();
}

TEST(ReadStdinData, ReturnsEverythingUntilEndOfFile) {
  TestPipe pipe;
  pipe.put("{\"hook_event_name\":\"Stop\"}");
  pipe.closeWrite();
  EXPECT_EQ(readWithWatchdog(pipe.read, kMaxPayloadBytes, kFirstWaitMilliseconds),
            "{\"hook_event_name\":\"Stop\"}");
}

TEST(ReadStdinData, EndOfFileEndsTheWaitAtOnce) {
  // The first wait is ten minutes: only end of file can bring the reader back in time.
  TestPipe pipe;
  pipe.closeWrite();
  EXPECT_EQ(readWithWatchdog(pipe.read, kMaxPayloadBytes, 600'000), "");
}

TEST(ReadStdinData, GivesUpWhenNothingArrives) {
  TestPipe pipe;  // held open, never written
  EXPECT_EQ(readWithWatchdog(pipe.read, kMaxPayloadBytes, kFirstWaitMilliseconds), "");
}

TEST(ReadStdinData, StopsAtAPauseAfterTheFirstChunk) {
  // Any pause longer than the 10 ms between chunks ends the payload; the pause here is far longer
  // so a busy machine cannot blur it.
  TestPipe pipe;
  pipe.put("0123456789");
  std::thread writer([&] {
    std::this_thread::sleep_for(500ms);
    (void)!::write(pipe.write, "rest", 4);
  });
  EXPECT_EQ(readWithWatchdog(pipe.read, kMaxPayloadBytes, kFirstWaitMilliseconds), "0123456789");
  writer.join();
}

TEST(ReadStdinData, CutsAtTheLimit) {
  ::signal(SIGPIPE, SIG_IGN);
  TestPipe pipe;
  const std::string payload(70'000, 'p');
  std::thread writer([&] {
    // Blocks when the pipe is full; ends with EPIPE once the reader has closed its end.
    for (std::size_t sent = 0; sent < payload.size();) {
      const ssize_t n = ::write(pipe.write, payload.data() + sent, payload.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  });
  const std::string collected =
      readWithWatchdog(pipe.read, kMaxPayloadBytes, kFirstWaitMilliseconds);
  EXPECT_EQ(collected.size(), kMaxPayloadBytes);
  ::close(pipe.read);
  pipe.read = ::open("/dev/null", O_RDONLY);
  writer.join();
}

TEST(ReadStdinData, NeverReadsATerminal) {
  int controller = -1, terminal = -1;
  ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(::write(controller, "typed\n", 6), 6);
  EXPECT_EQ(readWithWatchdog(terminal, kMaxPayloadBytes, 600'000), "");
  ::close(terminal);
  ::close(controller);
}

}  // namespace
}  // namespace tailwick::platform
