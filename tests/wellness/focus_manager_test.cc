#include "tailwick/wellness/focus_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "wellness_test_support.h"

namespace tailwick {
namespace {

using testing::readFile;
using testing::ScopedEnvironment;
using testing::TempDir;
using testing::utc;

// Every manager of these tests keeps its treats in a fresh configuration folder, dated in UTC.
class FocusManagerTest : public ::testing::Test {
 protected:
  FocusManagerTest() : configHome_("XDG_CONFIG_HOME", dir_.path().string()), zone_("TZ", "UTC0") {}

  static DogProfile profile(std::int64_t focusMinutes, std::int64_t breakMinutes,
                            std::int64_t stretchMinutes = 30, std::int64_t waterMinutes = 45) {
    DogProfile profile;
    profile.focusMinutes = focusMinutes;
    profile.breakMinutes = breakMinutes;
    profile.stretchIntervalMinutes = stretchMinutes;
    profile.waterIntervalMinutes = waterMinutes;
    return profile;
  }

  // A profile whose stretch and water reminders are off, for tests of the focus timer alone.
  static DogProfile focusOnly(std::int64_t focusMinutes, std::int64_t breakMinutes) {
    DogProfile quiet = profile(focusMinutes, breakMinutes);
    quiet.stretchReminderEnabled = false;
    quiet.waterReminderEnabled = false;
    return quiet;
  }

  std::filesystem::path standardFile() const { return dir_.path() / "Tailwick" / "defaults.json"; }

  const DateTime today_ = utc("2025-03-05T10:00:00Z");

 private:
  TempDir dir_;
  ScopedEnvironment configHome_;
  ScopedEnvironment zone_;
};

TEST_F(FocusManagerTest, CompletesA25MinuteFocusOnTheLastOfItsSeconds) {
  FocusManager manager(focusOnly(25, 5));
  manager.start();
  for (int second = 1; second < 1500; ++second) {
    ASSERT_FALSE(manager.tick(1, today_).focusCompleted) << "second " << second;
  }
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 1);

  const FocusTickResult last = manager.tick(1, today_);
  EXPECT_EQ(last, (FocusTickResult{.focusCompleted = true}));
  EXPECT_EQ(
      manager.snapshot(today_),
      (FocusSnapshot{.phase = FocusPhase::onBreak, .remainingSeconds = 5 * 60, .treatsToday = 1}));
  EXPECT_EQ(readFile(standardFile()),
            "{\n"
            "  \"tailwick.treatsDate\" : \"2025-03-05\",\n"
            "  \"tailwick.treatsToday\" : 1\n"
            "}\n");
}

TEST_F(FocusManagerTest, EndsABreakQuietlyAndDropsTheOvershoot) {
  FocusManager manager(focusOnly(1, 1));
  manager.start();
  ASSERT_TRUE(manager.tick(60.75, today_).focusCompleted);
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 60);  // the 0.75 s past the end is dropped
  ASSERT_EQ(manager.tick(58.5, today_), FocusTickResult{});

  EXPECT_EQ(manager.tick(2, today_), FocusTickResult{});
  EXPECT_EQ(manager.snapshot(today_),
            (FocusSnapshot{.phase = FocusPhase::idle, .remainingSeconds = 0, .treatsToday = 1}));
}

TEST_F(FocusManagerTest, PausesOnlyARunningPeriod) {
  FocusManager manager(focusOnly(10, 2));
  const DateTime now = today_;
  const struct {
    const char* name;
    void (*steps)(FocusManager&, DateTime);
    FocusPhase phase;
    bool isPaused;
    std::int64_t remainingSeconds;
  } cases[] = {
      {"pause while idle does nothing", [](FocusManager& m, DateTime) { m.pause(); },
       FocusPhase::idle, false, 0},
      {"pause then start gives an unpaused period",
       [](FocusManager& m, DateTime) {
         m.pause();
         m.start();
       },
       FocusPhase::focusing, false, 600},
      {"a paused period stands still",
       [](FocusManager& m, DateTime t) {
         m.start();
         m.tick(100, t);
         m.pause();
         m.tick(250, t);
       },
       FocusPhase::focusing, true, 500},
      {"resume runs on",
       [](FocusManager& m, DateTime t) {
         m.start();
         m.pause();
         m.resume();
         m.tick(30, t);
       },
       FocusPhase::focusing, false, 570},
      {"a paused break stands still too",
       [](FocusManager& m, DateTime t) {
         m.start();
         m.tick(600, t);
         m.pause();
         m.tick(100, t);
       },
       FocusPhase::onBreak, true, 120},
      {"start restarts a running period",
       [](FocusManager& m, DateTime t) {
         m.start();
         m.tick(200, t);
         m.start();
       },
       FocusPhase::focusing, false, 600},
      {"stop clears everything",
       [](FocusManager& m, DateTime t) {
         m.start();
         m.pause();
         m.stop();
         m.resume();
         m.tick(5, t);
       },
       FocusPhase::idle, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager.stop();
    c.steps(manager, now);
    const FocusSnapshot shown = manager.snapshot(now);
    EXPECT_EQ(shown.phase, c.phase);
    EXPECT_EQ(shown.isPaused, c.isPaused);
    EXPECT_EQ(shown.remainingSeconds, c.remainingSeconds);
  }
}

TEST_F(FocusManagerTest, RoundsTheRemainingTimeUp) {
  const struct {
    const char* name;
    double elapsed;
    std::int64_t shown;
  } cases[] = {
      {"12.2 s left", 60 - 12.2, 13},
      {"0.2 s left", 60 - 0.2, 1},
      {"exactly 30 s left", 30, 30},
      {"a negative frame time lengthens the period", -10, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FocusManager manager(focusOnly(1, 1));
    manager.start();
    manager.tick(c.elapsed, today_);
    EXPECT_EQ(manager.snapshot(today_).remainingSeconds, c.shown);
  }
  FocusManager idle(focusOnly(1, 1));
  EXPECT_EQ(idle.snapshot(today_).remainingSeconds, 0);
}

TEST_F(FocusManagerTest, StartsTheTreatCountAgainOnANewDay) {
  ASSERT_TRUE(DefaultsStore(standardFile())
                  .set({{"tailwick.treatsDate", "2025-03-04"}, {"tailwick.treatsToday", 7}})
                  .ok());
  FocusManager manager(focusOnly(25, 5));

  EXPECT_EQ(manager.snapshot(today_).treatsToday, 0);
  const std::string reset =
      "{\n"
      "  \"tailwick.treatsDate\" : \"2025-03-05\",\n"
      "  \"tailwick.treatsToday\" : 0\n"
      "}\n";
  EXPECT_EQ(readFile(standardFile()), reset);
  EXPECT_EQ(manager.awardTreat(today_), 1);
  EXPECT_EQ(manager.awardTreat(today_), 2);
  // The next day, by the local calendar: in Tokyo 2025-03-05T16:00Z is already the 6th.
  ScopedEnvironment tokyo("TZ", "JST-9");
  EXPECT_EQ(manager.awardTreat(utc("2025-03-05T16:00:00Z")), 1);
}

TEST_F(FocusManagerTest, SeesTreatsCountedByAnotherProcess) {
  FocusManager manager(focusOnly(25, 5));
  EXPECT_EQ(manager.snapshot(today_).treatsToday, 0);
  EXPECT_EQ(manager.snapshot(today_).treatsToday, 0);
  ASSERT_TRUE(DefaultsStore(standardFile()).set({{"tailwick.treatsToday", 4}}).ok());
  EXPECT_EQ(manager.snapshot(today_).treatsToday, 4);
  EXPECT_EQ(manager.awardTreat(today_), 5);
  EXPECT_EQ(manager.snapshot(today_).treatsToday, 5);
}

TEST_F(FocusManagerTest, KeepsTreatsInTheNamedSuite) {
  FocusManager inSuite(focusOnly(25, 5), "tests");
  FocusManager unusable(focusOnly(25, 5), "../tests");
  EXPECT_EQ(inSuite.awardTreat(today_), 1);
  EXPECT_EQ(inSuite.awardTreat(today_), 2);
  EXPECT_EQ(unusable.awardTreat(today_), 1);

  const DefaultsStore suite = DefaultsStore::open("tests");
  EXPECT_EQ(integerValue(*suite.values(), FocusManager::treatsKey), 2);
  EXPECT_EQ(integerValue(*DefaultsStore(standardFile()).values(), FocusManager::treatsKey), 1);
}

TEST_F(FocusManagerTest, ATreatStoreThatCannotBeReadCountsAsEmptyAndIsKept) {
  std::filesystem::create_directories(standardFile().parent_path());
  std::ofstream(standardFile()) << "not json";
  FocusManager manager(focusOnly(25, 5));
  EXPECT_EQ(manager.awardTreat(today_), 1);
  EXPECT_EQ(manager.snapshot(today_).treatsToday, 0);
  EXPECT_EQ(readFile(standardFile()), "not json");
}

TEST_F(FocusManagerTest,
       ReportsEachWellnessReminderOnceAndAgainAFullIntervalAfterItIsAcknowledged) {
  FocusManager manager(profile(25, 5, /*stretchMinutes=*/30, /*waterMinutes=*/45));
  std::vector<int> stretchMinutes, waterMinutes;
  for (int minute = 1; minute <= 120; ++minute) {
    const FocusTickResult result = manager.tick(60, today_);
    if (result.stretchTriggered) stretchMinutes.push_back(minute);
    if (result.waterTriggered) waterMinutes.push_back(minute);
    EXPECT_EQ(result.walkiesTriggered(), result.stretchTriggered || result.waterTriggered);
    if (minute == 50) manager.acknowledgeStretch();
  }
  // Stretch: due at 30, standing still until acknowledged at 50, due again 30 minutes later.
  EXPECT_EQ(stretchMinutes, (std::vector<int>{30, 80}));
  EXPECT_EQ(waterMinutes, (std::vector<int>{45}));
  const FocusSnapshot shown = manager.snapshot(today_);
  EXPECT_TRUE(shown.stretchDue);
  EXPECT_TRUE(shown.waterDue);
  EXPECT_TRUE(shown.walkiesDue());
}

TEST_F(FocusManagerTest, TriggersAndAcknowledgesByHand) {
  const struct {
    const char* name;
    void (*act)(FocusManager&);
    bool stretchDue;
    bool waterDue;
  } cases[] = {
      {"stretch now", [](FocusManager& m) { m.triggerStretchNow(); }, true, false},
      {"water now", [](FocusManager& m) { m.triggerWaterNow(); }, false, true},
      {"both, then water acknowledged",
       [](FocusManager& m) {
         m.triggerStretchNow();
         m.triggerWaterNow();
         m.acknowledgeWater();
       },
       true, false},
      {"both, then walkies acknowledged",
       [](FocusManager& m) {
         m.triggerStretchNow();
         m.triggerWaterNow();
         m.acknowledgeWalkies();
       },
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FocusManager manager(profile(25, 5, 30, 30));
    c.act(manager);
    // A reminder made due by hand is never reported by a tick.
    EXPECT_EQ(manager.tick(60, today_), FocusTickResult{});
    const FocusSnapshot shown = manager.snapshot(today_);
    EXPECT_EQ(shown.stretchDue, c.stretchDue);
    EXPECT_EQ(shown.waterDue, c.waterDue);
    EXPECT_EQ(shown.walkiesDue(), c.stretchDue || c.waterDue);
  }
}

TEST_F(FocusManagerTest, TriggeringByHandRestartsTheInterval) {
  FocusManager manager(profile(25, 5, 30, 45));
  manager.tick(29 * 60, today_);
  manager.triggerStretchNow();
  manager.acknowledgeStretch();
  EXPECT_FALSE(manager.tick(60, today_).stretchTriggered);
  EXPECT_TRUE(manager.tick(29 * 60, today_).stretchTriggered);
}

TEST_F(FocusManagerTest, RaisesPresetsToOneMinute) {
  FocusManager manager(focusOnly(25, 5));
  manager.applyPreset(0, -3);
  manager.start();
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 60);
  EXPECT_TRUE(manager.tick(60, today_).focusCompleted);
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 60);
}

TEST_F(FocusManagerTest, APresetAppliesFromTheNextPeriod) {
  FocusManager manager(focusOnly(25, 5));
  manager.start();
  manager.tick(60, today_);
  manager.applyPreset(50, 10);
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 24 * 60);
  manager.start();
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 50 * 60);
}

TEST_F(FocusManagerTest, UpdateConfigTakesNewSettingsAndKeepsTheRunningPeriod) {
  FocusManager manager(focusOnly(25, 5));
  manager.start();
  manager.tick(60, today_);
  manager.updateConfig(profile(40, 8, 5, 45));
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 24 * 60);
  EXPECT_TRUE(manager.tick(5 * 60, today_).stretchTriggered);  // the stretch reminder is on now
  ASSERT_TRUE(manager.tick(19 * 60, today_).focusCompleted);
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, 8 * 60);
}

TEST_F(FocusManagerTest, HoldsSettingsTooLargeForSecondsAndIgnoresFrameTimesThatAreNotNumbers) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  FocusManager manager(profile(kMax, kMax, kMax, kMax));
  manager.start();
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, kMax);
  for (const double frame :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(manager.tick(frame, today_), FocusTickResult{});
  }
  EXPECT_EQ(manager.snapshot(today_).remainingSeconds, kMax);
  // A profile never normalised still gets the profile's lower bounds.
  FocusManager tiny(profile(0, -5, 1, 2));
  tiny.start();
  EXPECT_EQ(tiny.snapshot(today_).remainingSeconds, 60);
  EXPECT_TRUE(tiny.tick(5 * 60, today_).walkiesTriggered());
}

TEST(FocusPhase, HasItsNamesAsRawValues) {
  for (const FocusPhase phase : kAllFocusPhases) {
    EXPECT_EQ(focusPhaseFromRaw(rawValue(phase)), phase);
  }
  EXPECT_EQ(rawValue(FocusPhase::onBreak), "onBreak");
  EXPECT_EQ(focusPhaseFromRaw("OnBreak"), std::nullopt);
}

}  // namespace
}  // namespace tailwick
