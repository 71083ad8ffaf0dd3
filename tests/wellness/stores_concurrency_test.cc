// The focus manager and the reminders store used from several threads at once. Built on its own
// so it can run under ThreadSanitizer; every thread does a fixed amount of work, so nothing here
// depends on timing.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "tailwick/wellness/focus_manager.h"
#include "tailwick/wellness/reminders_store.h"

namespace tailwick {
namespace {

using testing::ScopedEnvironment;
using testing::TempDir;

constexpr int kThreads = 4;
constexpr int kRounds = 12;

const DateTime kNow{std::chrono::seconds{1741176000}};  // 2025-03-05T12:00:00Z

// Runs `work(thread)` on kThreads threads at once and waits for all of them.
void inParallel(const std::function<void(int)>& work) {
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) threads.emplace_back(work, thread);
  for (std::thread& thread : threads) thread.join();
}

class StoresConcurrencyTest : public ::testing::Test {
 protected:
  StoresConcurrencyTest()
      : configHome_("XDG_CONFIG_HOME", dir_.path().string()), zone_("TZ", "UTC0") {}

  TempDir dir_;

 private:
  ScopedEnvironment configHome_;
  ScopedEnvironment zone_;
};

TEST_F(StoresConcurrencyTest, OneRemindersStoreServesEveryThread) {
  const std::filesystem::path file = dir_.path() / "Tailwick" / "reminders.json";
  RemindersStore store(file, kNow);
  inParallel([&store](int thread) {
    for (int round = 0; round < kRounds; ++round) {
      const std::optional<ReminderItem> added =
          store.add("Reminder " + std::to_string(thread) + "." + std::to_string(round), kNow,
                    round % 2 ? ReminderRepeatRule::daily : ReminderRepeatRule::none, kNow);
      ASSERT_TRUE(added.has_value());
      store.popNewlyDueItems(kNow);
      store.snooze(added->id, round, kNow);
      store.toggleComplete(added->id, kNow);
      store.logWaterCup(kNow);
      store.dueItems(kNow);
      store.pendingCount(kNow);
    }
  });
  const RemindersSnapshot snapshot = store.snapshot(kNow);
  EXPECT_EQ(snapshot.reminders.size(), std::size_t{kThreads * kRounds});
  EXPECT_EQ(snapshot.dailyWaterCups, kThreads * kRounds);
  EXPECT_EQ(RemindersStore(file, kNow).snapshot(kNow), snapshot);
  EXPECT_EQ(store.lastSaveError(), std::nullopt);
}

TEST_F(StoresConcurrencyTest, StoresSharingOneFileLoseNoChange) {
  // One store per thread stands for one process each: only the lock file keeps them in step.
  const std::filesystem::path file = dir_.path() / "Tailwick" / "reminders.json";
  inParallel([&file](int thread) {
    RemindersStore store(file, kNow);
    for (int round = 0; round < kRounds; ++round) {
      store.add("Reminder " + std::to_string(thread) + "." + std::to_string(round), std::nullopt,
                ReminderRepeatRule::none, kNow);
      store.logWaterCup(kNow);
      ASSERT_EQ(store.lastSaveError(), std::nullopt);
    }
  });
  const RemindersSnapshot snapshot = RemindersStore(file, kNow).snapshot(kNow);
  EXPECT_EQ(snapshot.reminders.size(), std::size_t{kThreads * kRounds});
  EXPECT_EQ(snapshot.dailyWaterCups, kThreads * kRounds);
}

TEST_F(StoresConcurrencyTest, OneFocusManagerServesEveryThread) {
  DogProfile profile;
  profile.focusMinutes = 1;
  profile.breakMinutes = 1;
  FocusManager manager(profile);
  inParallel([&manager](int thread) {
    for (int round = 0; round < kRounds; ++round) {
      if (thread == 0 && round == 0) manager.start();
      manager.awardTreat(kNow);
      manager.tick(0.5, kNow);
      manager.snapshot(kNow);
      manager.pause();
      manager.resume();
      manager.triggerWaterNow();
      manager.acknowledgeWalkies();
      manager.applyPreset(1, 1);
    }
  });
  // Every award counts, whichever thread made it; the ticks add up to 24 s, short of a period.
  EXPECT_EQ(manager.snapshot(kNow).treatsToday, kThreads * kRounds);
}

}  // namespace
}  // namespace tailwick
