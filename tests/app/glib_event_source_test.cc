#include "desktop/glib_event_source.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "tailwick/platform/unique_fd.h"

namespace tailwick::app {
namespace {

using namespace std::chrono_literals;

struct Pipe {
  UniqueFd read, write;
  Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    read.reset(ends[0]);
    write.reset(ends[1]);
  }
  void send() const { ASSERT_EQ(::write(write.get(), "x", 1), 1); }
  void drain() const {
    char bytes[16];
    while (::read(read.get(), bytes, sizeof bytes) > 0) {
    }
  }
};

// Runs GLib's default loop, waiting as it does, until `done` holds or a generous time has
// passed (the sources below wake it at least every few seconds).
template <typename Done>
bool iterateUntil(Done done) {
  const auto limit = Clock::now() + 20s;
  while (!done() && Clock::now() < limit) g_main_context_iteration(nullptr, TRUE);
  return done();
}

TEST(GLibEventSource, RunsTheHandlersOfReadyDescriptorsFromGLibsLoop) {
  EventManager events;
  Pipe first, second;
  int firstReads = 0, secondReads = 0;
  std::unique_ptr<FDWatcher> secondWatcher;
  FDWatcher firstWatcher(events, first.read.get(), [&] {
    first.drain();
    ++firstReads;
    // A watcher made by a handler is waited for from the next round on.
    if (!secondWatcher) {
      secondWatcher = std::make_unique<FDWatcher>(events, second.read.get(), [&] {
        second.drain();
        ++secondReads;
      });
    }
  });
  GLibEventSource source(
      events, [] { return Clock::now() + 2s; }, [] {});

  first.send();
  ASSERT_TRUE(iterateUntil([&] { return firstReads == 1; }));
  second.send();
  ASSERT_TRUE(iterateUntil([&] { return secondReads == 1; }));
  // A watcher that is gone is no longer waited for, and its descriptor no longer wakes anyone.
  secondWatcher.reset();
  second.send();
  first.send();
  ASSERT_TRUE(iterateUntil([&] { return firstReads == 2; }));
  EXPECT_EQ(secondReads, 1);
}

TEST(GLibEventSource, CallsBackWhenTheDeadlineComes) {
  EventManager events;
  const Clock::time_point due = Clock::now() + 50ms;
  Clock::time_point deadline = due;
  Clock::time_point calledAt{};
  int frames = 0;
  GLibEventSource source(
      events, [&] { return deadline; },
      [&] {
        ++frames;
        calledAt = Clock::now();
        deadline = calledAt + 2s;
      });
  ASSERT_TRUE(iterateUntil([&] { return frames == 1; }));
  EXPECT_GE(calledAt, due);
  // A deadline that has passed already is met at once.
  deadline = Clock::now() - 1s;
  g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace tailwick::app
