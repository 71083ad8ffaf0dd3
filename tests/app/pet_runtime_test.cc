#include "runtime/pet_runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "support/freed_memory.h"
#include "support/temp_dir.h"
#include "tailwick/ipc/ipc_client.h"

namespace tailwick::app {
namespace {

using namespace std::chrono_literals;

// A runtime's options on the repository's documents, with every file of its own in `root`.
RuntimeOptions scratchOptions(const testing::TempDir& root) {
  root.write("config/profile.json", "{}");
  RuntimeOptions options;
  options.specDirectory = TAILWICK_REPOSITORY_SPEC_DIR;
  options.socketPath = root.path() / "data" / "tailwick.sock";
  options.profilePath = root.path() / "config" / "profile.json";
  options.remindersPath = root.path() / "data" / "reminders.json";
  options.defaultsSuite = std::nullopt;
  ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
  return options;
}

// A runtime on the repository's documents, with every file of its own in a scratch folder.
struct Host {
  testing::TempDir root;
  EventManager events;
  std::unique_ptr<PetRuntime> runtime;
  Clock::time_point now = Clock::now();
  DateTime wall = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());

  Host() {
    auto started = PetRuntime::start(events, scratchOptions(root), now, wall);
    EXPECT_TRUE(started.ok()) << started.description();
    if (started.ok()) runtime = std::move(*started);
    // The first frame, which a fresh runtime asks for at once.
    if (runtime) runtime->frame(now, wall);
  }

  void send(const IPCMessage& message) {
    ASSERT_EQ(ipc::sendMessage(message, runtime->socketPath().string()).outcome,
              ipc::SendOutcome::sent);
    const auto deadline = Clock::now() + 20s;
    while (!runtime->hasNews() && Clock::now() < deadline) {
      events.handleNextEvents(Clock::now() + 50ms);
    }
    ASSERT_TRUE(runtime->hasNews());
  }

  // A frame `seconds` after the last one.
  PetFrame frameAfter(double seconds) {
    now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    wall += std::chrono::seconds(static_cast<long>(seconds));
    return runtime->frame(now, wall);
  }
};

TEST(PetRuntime, ShowsWhatTailwickCliSends) {
  Host host;
  ASSERT_TRUE(host.runtime);
  host.send(IPCMessage::agentState(AgentStateValue::done, "Woof! Done!", 6, "claude-code"));
  const PetFrame frame = host.frameAfter(0.016);
  EXPECT_FALSE(host.runtime->hasNews());
  EXPECT_EQ(frame.pose.state, PetState::agentDone);
  ASSERT_TRUE(frame.bubble);
  EXPECT_EQ(frame.bubble->visible, "Woof! Done!");
  EXPECT_EQ(frame.sounds, std::vector<SoundCue>{SoundCue::agentDone});
  EXPECT_EQ(host.runtime->stats().messages, 1);

  // Six seconds later the bubble is gone and the pet idles again.
  for (int i = 0; i < 7 * 60; ++i) host.frameAfter(1.0 / 60);
  const PetFrame later = host.frameAfter(1.0 / 60);
  EXPECT_EQ(later.bubble, std::nullopt);
  EXPECT_NE(later.pose.state, PetState::agentDone);
}

TEST(PetRuntime, AnimatesThinkingDots) {
  Host host;
  ASSERT_TRUE(host.runtime);
  host.send(IPCMessage::agentState(AgentStateValue::thinking, "Thinking..."));
  const PetFrame frame = host.frameAfter(0);
  ASSERT_TRUE(frame.bubble);
  EXPECT_EQ(frame.bubble->visible, "Thinking.");
  EXPECT_EQ(frame.bubble->hidden, "..");
}

TEST(PetRuntime, FocusMessagesRunTheFocusTimer) {
  Host host;
  ASSERT_TRUE(host.runtime);
  host.send(IPCMessage::action(IPCActionValue::focusStart));
  host.frameAfter(1.5);
  EXPECT_EQ(host.runtime->focusSnapshot().phase, FocusPhase::focusing);
  EXPECT_EQ(host.runtime->focusSnapshot().remainingSeconds, 25 * 60 - 1);
  EXPECT_EQ(host.frameAfter(0.1).pose.state, PetState::focusMode);

  host.send(IPCMessage::action(IPCActionValue::focusStop));
  host.frameAfter(1.5);
  EXPECT_EQ(host.runtime->focusSnapshot().phase, FocusPhase::idle);
  EXPECT_NE(host.frameAfter(0.1).pose.state, PetState::focusMode);
}

TEST(PetRuntime, FollowsTheProfileFileAndKeepsTheLastGoodOne) {
  Host host;
  ASSERT_TRUE(host.runtime);
  host.root.write("config/profile.json",
                  R"({"breedID": "husky", "accessory": "crown", "enableSound": false})");
  PetFrame frame = host.frameAfter(1.5);
  EXPECT_EQ(host.runtime->breed().id, "husky");
  EXPECT_EQ(frame.pose.accessory, DogAccessory::crown);

  host.send(IPCMessage::agentState(AgentStateValue::done));
  EXPECT_TRUE(host.frameAfter(0.016).sounds.empty());  // sound is off

  host.root.write("config/profile.json", R"({"breedID": 3})");
  host.frameAfter(1.5);
  const std::vector<std::string> notices = host.runtime->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("keeping the profile read before"), std::string::npos);
  EXPECT_EQ(host.runtime->breed().id, "husky");
  host.frameAfter(1.5);
  EXPECT_TRUE(host.runtime->takeNotices().empty());
}

TEST(PetRuntime, AnnouncesRemindersThatFallDue) {
  Host host;
  ASSERT_TRUE(host.runtime);
  {
    // Another process (a tailwick-pet reminders command) adds one that is due in a minute.
    RemindersStore other(host.root.path() / "data" / "reminders.json", host.wall);
    ASSERT_TRUE(other.add("Water the plants", host.wall + std::chrono::minutes(1),
                          ReminderRepeatRule::none, host.wall));
  }
  EXPECT_EQ(host.frameAfter(1.5).bubble, std::nullopt);
  const PetFrame due = host.frameAfter(61);
  ASSERT_TRUE(due.bubble);
  EXPECT_EQ(due.bubble->visible, "Due: Water the plants");
  EXPECT_EQ(due.sounds, std::vector<SoundCue>{SoundCue::alertPing});
}

TEST(PetRuntime, CountsTheRemindersDueForTheBadge) {
  Host host;
  ASSERT_TRUE(host.runtime);
  EXPECT_EQ(host.runtime->dueReminderCount(), 0);
  {
    RemindersStore other(host.root.path() / "data" / "reminders.json", host.wall);
    ASSERT_TRUE(other.add("Stand up", host.wall + std::chrono::minutes(1), ReminderRepeatRule::none,
                          host.wall));
    ASSERT_TRUE(other.add("Call home", host.wall + std::chrono::minutes(1),
                          ReminderRepeatRule::none, host.wall));
  }
  host.frameAfter(1.5);
  EXPECT_EQ(host.runtime->dueReminderCount(), 0);
  host.frameAfter(61);
  EXPECT_EQ(host.runtime->dueReminderCount(), 2);
  const std::vector<ReminderItem> due = host.runtime->dueReminders(host.wall);
  ASSERT_EQ(due.size(), 2u);
  host.runtime->completeReminder(due[0].id, host.wall);
  EXPECT_EQ(host.runtime->dueReminderCount(), 1);
  EXPECT_TRUE(host.runtime->hasNews());
  host.runtime->snoozeReminder(due[1].id, 10, host.wall);
  EXPECT_EQ(host.runtime->dueReminderCount(), 0);
}

TEST(PetRuntime, AcknowledgingEndsTheNudgeOnShow) {
  const struct {
    const char* name;
    std::function<void(PetRuntime&)> nudge;
    const char* bubble;
  } cases[] = {
      {"stretch", [](PetRuntime& r) { r.stretchBreak(); }, "Time to stretch!"},
      {"water", [](PetRuntime& r) { r.waterNudge(); }, "Sip some water!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    ASSERT_TRUE(host.runtime);
    c.nudge(*host.runtime);
    const PetFrame shown = host.frameAfter(1.5);
    ASSERT_TRUE(shown.bubble);
    EXPECT_EQ(shown.bubble->visible, c.bubble);
    host.runtime->acknowledge();
    EXPECT_TRUE(host.runtime->hasNews());
    EXPECT_EQ(host.runtime->machine().nudgeShown(), std::nullopt);
    // Neither the engine nor the focus manager brings it back.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(host.frameAfter(1.5).bubble, std::nullopt);
  }
}

TEST(PetRuntime, LoggingACupOfWaterSaysWhichCupOfTheDayItIs) {
  Host host;
  ASSERT_TRUE(host.runtime);
  host.runtime->waterNudge();
  const PetFrame nudged = host.frameAfter(0.1);
  ASSERT_TRUE(nudged.bubble);
  EXPECT_EQ(nudged.bubble->visible, "Sip some water!");

  for (const char* reaction : {"Cup 1 today!", "Cup 2 today!"}) {
    SCOPED_TRACE(reaction);
    host.runtime->logWaterCup(host.wall);
    EXPECT_TRUE(host.runtime->hasNews());
    const PetFrame logged = host.frameAfter(0.1);
    ASSERT_TRUE(logged.bubble);
    EXPECT_EQ(logged.bubble->visible, reaction);
    EXPECT_EQ(host.runtime->machine().nudgeShown(), std::nullopt);
  }
  EXPECT_EQ(host.runtime->waterCupsToday(), 2);
  // A short reaction: a few seconds later it is gone.
  for (int i = 0; i < 5; ++i) host.frameAfter(1);
  EXPECT_EQ(host.frameAfter(1).bubble, std::nullopt);
}

TEST(PetRuntime, AStartedHostKeepsFreedFrameMemoryForTheNextFrame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator has no such setting";
#endif
  testing::TempDir root;
  EventManager events;
  Result<PetHost> host = startPetHost(events, scratchOptions(root));
  ASSERT_TRUE(host.ok()) << host.description();
  testing::expectFreedLargeBlockKept();
}

TEST(FrameDrawTime, NewsWaitsForTheNextSlotOnlyFromThirtyFramesASecond) {
  const Clock::time_point now{std::chrono::seconds(100)};
  const struct {
    bool news;
    double framesPerSecond;
    Clock::duration slot;  // the next frame's time, from now
    Clock::duration drawn;
  } cases[] = {
      {false, 60, 10ms, 10ms},  // no news: the frame slot, at any rate
      {false, 4, 200ms, 200ms},
      {true, 4, 200ms, 0ms},  // slow frames: news at once
      {true, 12, 50ms, 0ms},
      {true, 29.9, 30ms, 0ms},
      {true, 30, 30ms, 30ms},  // fast frames: the next slot
      {true, 60, 10ms, 10ms},
      {true, 60, -5ms, 0ms},                               // an overdue slot: at once
      {true, 60, 1s, std::chrono::nanoseconds(16666666)},  // never later than one period
      {true, 0, 10ms, 0ms},                                // no frame yet: at once
      {true, std::numeric_limits<double>::quiet_NaN(), 10ms, 0ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "news " << c.news << ", " << c.framesPerSecond
                                      << " fps, slot " << c.slot.count());
    EXPECT_EQ(frameDrawTime(c.news, now, now + c.slot, c.framesPerSecond), now + c.drawn);
  }
}

TEST(PetRuntime, DrawsNewsAtOnceWhenIdleAndAtTheNextSlotWhileTypingButMessagesAtOnce) {
  Host host;
  ASSERT_TRUE(host.runtime);
  host.frameAfter(0.1);
  ASSERT_GT(host.runtime->nextFrameAt() - host.now, 1s / 30.0);  // idle: slow frames
  host.runtime->noteNews();
  EXPECT_EQ(host.runtime->drawAt(host.now), host.now);

  host.runtime->typingBurst();
  host.frameAfter(0.016);
  ASSERT_GT(host.runtime->nextFrameAt() - host.now, 0s);
  ASSERT_LE(host.runtime->nextFrameAt() - host.now, 1s / 30.0);
  EXPECT_EQ(host.runtime->drawAt(host.now), host.runtime->nextFrameAt());  // nothing new
  host.runtime->noteNews();
  EXPECT_EQ(host.runtime->drawAt(host.now), host.runtime->nextFrameAt());

  // A message from tailwick-cli does not wait for the slot, and once drawn the slot holds again.
  host.frameAfter(0.016);
  host.send(IPCMessage::agentState(AgentStateValue::working, "Working", 6, "claude-code"));
  EXPECT_EQ(host.runtime->drawAt(host.now), host.now);
  host.frameAfter(0.001);
  EXPECT_EQ(host.runtime->drawAt(host.now), host.runtime->nextFrameAt());
}

}  // namespace
}  // namespace tailwick::app
