// What the settings window does for each change of a control: the edit through the profile's
// rules, then the preview's dog drawn again at the preview's size (192 points, at one and two
// device pixels a point). Goal: well under one frame (16 ms) per change.
//   build/release/bench/settings_benchmarks
#include <benchmark/benchmark.h>

#include <string>

#include "settings/settings_preview.h"
#include "settings/settings_values.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace {

using namespace tailwick;
using namespace tailwick::app;

constexpr std::int64_t kPreviewPoints = 192;

// A coat colour changed back and forth, as dragging through a colour chooser does.
void BM_PreviewRedrawAfterAColourEdit(benchmark::State& state) {
  Result<LoadedSpecs> specs = SpecLoader::load();
  if (!specs.ok()) {
    state.SkipWithError(specs.description().c_str());
    return;
  }
  const SettingsField& coat = *findSettingsField("primaryCoatHex");
  const std::string colours[] = {"#C97B3D", "#223344"};
  const std::int64_t side = kPreviewPoints * state.range(0);
  const ChibiDogRenderer renderer;
  RenderScratch scratch;
  DogProfile profile;
  std::size_t next = 0;
  for (auto _ : state) {
    Result<DogProfile> edited = withControlValue(profile, coat, colours[next++ % 2]);
    profile = std::move(*edited);
    const PreviewLook look = previewLook(profile, *specs);
    const RenderedDog& dog = renderer.renderRGBA(scratch, look.breed, look.paletteOverrides,
                                                 previewPose(profile, PreviewMood::happy), side);
    benchmark::DoNotOptimize(dog.rgba.data());
  }
}
BENCHMARK(BM_PreviewRedrawAfterAColourEdit)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
