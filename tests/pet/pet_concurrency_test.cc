// Four threads drive one behaviour engine at once: inputs, drags, IPC and settings, and the frame
// loop with its read-outs. Run under ThreadSanitizer (scripts/build tsan) this shows that every
// operation keeps to the lock; in any build it shows that no update is lost and every pose read
// while others write is sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "pose_ranges.h"
#include "tailwick/pet/pet_state_machine.h"
#include "test_spec.h"

namespace tailwick {
namespace {

constexpr int kRounds = 2000;

std::size_t countPings(const std::vector<SoundCue>& cues) {
  return static_cast<std::size_t>(std::count(cues.begin(), cues.end(), SoundCue::alertPing));
}

TEST(PetStateMachineConcurrency, FourThreadsDrivingOneMachine) {
  PetStateMachine machine(pet_test::testSpec());
  std::latch start(4);
  std::atomic<std::size_t> pingsTaken = 0;
  std::atomic<int> unsoundPoses = 0;

  std::thread keys([&] {
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      machine.recordKeystroke();
      machine.recordScroll(i % 3 - 1.0);
      machine.recordCursor((i % 20) / 10.0 - 1, 0.3, i % 2 == 0);
    }
  });
  std::thread hands([&] {
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      machine.beginPress();
      machine.promotePressToDrag();
      machine.setDragVelocity(i % 7 * 300.0 - 900, 40);
      machine.endDrag(200, 800);
      machine.completeClickBoop(i % 2 == 0);
      machine.recordGlobalClick();
    }
  });
  // The only source of alert pings: one per needs-input message.
  std::thread messages([&] {
    start.arrive_and_wait();
    DogProfile profile;
    for (int i = 0; i < kRounds; ++i) {
      machine.applyIPC(IPCMessage::agentState(AgentStateValue::needsInput, "Approve?"));
      machine.applyIPC(IPCMessage::action(i % 2 ? IPCActionValue::fetch : IPCActionValue::pet));
      profile.enableZoomies = i % 2 == 0;
      profile.defaultFacingRight = i % 3 == 0;
      machine.applySettings(profile);
      machine.setPinnedMessage("pin " + std::to_string(i));
      machine.setFocusActive(i % 5 == 0);
    }
  });
  std::thread frames([&] {
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      machine.tick(0.016);
      if (pet_test::poseRangeProblem(machine.currentPose())) ++unsoundPoses;
      machine.recommendedFPS();
      machine.speechBubbleText();
      machine.currentFrameSpec();
      machine.springOffset();
      machine.pupilOffset();
      pingsTaken += countPings(machine.consumeSoundCues());
    }
  });
  keys.join();
  hands.join();
  messages.join();
  frames.join();

  pingsTaken += countPings(machine.consumeSoundCues());
  EXPECT_EQ(pingsTaken.load(), static_cast<std::size_t>(kRounds));
  EXPECT_EQ(unsoundPoses.load(), 0);
  EXPECT_EQ(pet_test::poseRangeProblem(machine.currentPose()), std::nullopt);
}

}  // namespace
}  // namespace tailwick
