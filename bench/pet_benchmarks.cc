// The behaviour engine's cost per display frame: one tick and one pose, as the host runs them up
// to 120 times a second. Goal: under 2 microseconds per frame.
//   build/release/bench/pet_benchmarks
#include <benchmark/benchmark.h>

#include "tailwick/pet/pet_state_machine.h"

namespace {

using namespace tailwick;

constexpr double kFrameSeconds = 1.0 / 120;
// Steady typing: a key every twentieth frame, six keys a second (below the zoomies rate).
constexpr int kFramesPerKey = 20;

AnimationFrameSpec frame(std::string body, std::int64_t durationMs) {
  return {std::move(body), "front", "up", "normal", "wag", "none", {0, 0}, durationMs};
}

// Timings like the shipped document's: a one-second typing window, zoomies at eight keys a second.
AnimationSpec benchmarkSpec() {
  AnimationSpec spec;
  spec.version = 1;
  spec.canvasSize = 32;
  spec.fps = {4, 12, 30, 60, 1.5};
  spec.timers = {2, 5, 90, 1.6, 25, 5, 45};
  spec.typing = {1, 8, 1.2};
  spec.physics = {220, 14, 0.12, 8};
  spec.eyeTracking = {{11, 14}, {19, 14}, 1};
  spec.states["idle"] = {true, {frame("sit", 400), frame("sit_b", 400)}};
  spec.states["typing_bounce"] = {true, {frame("type", 90), frame("type_b", 90)}};
  spec.states["zoomies"] = {true, {frame("run", 70), frame("run_b", 70)}};
  return spec;
}

void BM_TypingFrame(benchmark::State& state) {
  PetStateMachine machine(benchmarkSpec());
  int frameNumber = 0;
  for (auto _ : state) {
    if (frameNumber++ % kFramesPerKey == 0) machine.recordKeystroke();
    machine.tick(kFrameSeconds);
    PetPose pose = machine.currentPose();
    benchmark::DoNotOptimize(pose);
  }
  state.counters["state"] = static_cast<double>(machine.currentState());
}
BENCHMARK(BM_TypingFrame);

void BM_IdleFrame(benchmark::State& state) {
  PetStateMachine machine(benchmarkSpec());
  DogProfile awake;
  awake.enableSleep = false;  // stays idle however long the benchmark runs
  machine.applySettings(awake);
  machine.recordCursor(0.3, -0.2, false);  // the eyes have somewhere to look
  for (auto _ : state) {
    machine.tick(kFrameSeconds);
    PetPose pose = machine.currentPose();
    benchmark::DoNotOptimize(pose);
  }
  state.counters["state"] = static_cast<double>(machine.currentState());
}
BENCHMARK(BM_IdleFrame);

}  // namespace
