// The renderers' per-frame cost. Goals: a 256-pixel vector dog in under 1 ms (a 60 Hz host then
// spends under 6 % of a frame on it), 1.2 ms dressed and typing with an effect, a 512 x 640 pup
// card in under 15 ms, and a 32 x 32 pixel-art frame in under 20 microseconds.
#include <benchmark/benchmark.h>

#include "tailwick/platform/memory_reuse.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "tailwick/render/pixel_compositor.h"

namespace tailwick {
namespace {

BreedPreset benchBreed() {
  BreedPreset breed;
  breed.id = "husky";  // the pale iris adds two clipped fills per eye
  breed.name = "Bench";
  breed.earStyle = EarStyle::pointy;
  breed.tailStyle = TailStyle::sweeping;
  breed.pattern = "husky_mask";
  breed.palette = {{"O", "#2B211E"}, {"P", "#737C89"}, {"D", "#4B525D"},
                   {"S", "#DCE2EA"}, {"B", "#FFFFFF"}, {"E", "#1F2A3A"}};
  return breed;
}

// Everything the standing pose can draw at once: every coat option, half-dragged (so the hind
// paws are composited as a group), a tongue, lifted paws, tilted head, open eyes with glints.
PetPose busyStandingPose() {
  PetPose pose;
  pose.state = PetState::petHappy;
  pose.time = 1.3;
  pose.breathPhase = 0.7;
  pose.tailAngle = 0.35;
  pose.headTilt = 0.1;
  pose.headOffsetY = -1.5;
  pose.earLift = 0.5;
  pose.pupilX = 0.8;
  pose.pupilY = -0.4;
  pose.pawLeftLift = 0.4;
  pose.tongueOut = 0.8;
  pose.expression = DogExpression::alert;
  pose.dragBlend = 0.5;
  pose.dragSwing = 0.2;
  pose.stretchBow = 0.3;
  CoatPatternConfig coat;
  coat.snoutMask = SnoutMaskStyle::eyePatch;
  coat.earTipsTint = true;
  coat.pawSocks = PawSocksStyle::allFour;
  coat.spotDensity = 1;
  coat.backSaddle = true;
  coat.customAccentHex = "#3A7BD5";
  pose.coatPattern = coat;
  return pose;
}

void BM_RenderBusyStanding(benchmark::State& state) {
  const ChibiDogRenderer renderer;
  const BreedPreset breed = benchBreed();
  const PetPose pose = busyStandingPose();
  for (auto _ : state) {
    RenderedDog dog = renderer.renderRGBA(breed, {{"C", "#D9483B"}}, pose, state.range(0));
    benchmark::DoNotOptimize(dog.rgba.data());
  }
}
BENCHMARK(BM_RenderBusyStanding)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

BreedPreset sleepingBreed() {
  BreedPreset breed = benchBreed();
  breed.earStyle = EarStyle::floppy;
  breed.pattern = "spotted";
  return breed;
}

PetPose sleepingPose() {
  PetPose pose;
  pose.state = PetState::sleep;
  pose.sleepCurl = 1;
  pose.expression = DogExpression::sleep;
  pose.breathPhase = 0.3;
  return pose;
}

void BM_RenderSleeping(benchmark::State& state) {
  const ChibiDogRenderer renderer;
  const BreedPreset breed = sleepingBreed();
  const PetPose pose = sleepingPose();
  for (auto _ : state) {
    RenderedDog dog = renderer.renderRGBA(breed, {}, pose, state.range(0));
    benchmark::DoNotOptimize(dog.rgba.data());
  }
}
BENCHMARK(BM_RenderSleeping)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// The same as the hosts draw it: into one scratch kept from frame to frame.
void BM_RenderSleepingInScratch(benchmark::State& state) {
  const ChibiDogRenderer renderer;
  const BreedPreset breed = sleepingBreed();
  const PetPose pose = sleepingPose();
  RenderScratch scratch;
  for (auto _ : state) {
    const RenderedDog& dog = renderer.renderRGBA(scratch, breed, {}, pose, state.range(0));
    benchmark::DoNotOptimize(dog.rgba.data());
  }
}
BENCHMARK(BM_RenderSleepingInScratch)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// A typing dog in headphones with a bell charm: the mint keyboard with a pressed key
// and both sparks, a bell charm, hearts and the click ring. Goal: under 1.2 ms at 256 pixels.
void BM_RenderDressedTyping(benchmark::State& state) {
  const ChibiDogRenderer renderer;
  const BreedPreset breed = benchBreed();
  PetPose pose;
  pose.state = PetState::typingBounce;
  pose.time = 2.1;
  pose.breathPhase = 0.4;
  pose.tailAngle = 0.3;
  pose.headTilt = 0.05;
  pose.expression = DogExpression::alert;
  pose.keyboardProgress = 1;
  pose.keyboardTheme = KeyboardTheme::mint;
  pose.leftKeyStrike = 0.6;
  pose.rightKeyStrike = 0.4;
  pose.activeKeyIndex = 9;
  pose.accessory = DogAccessory::headphones;
  pose.fx = DogFX::hearts;
  pose.fxPhase = 0.35;
  pose.clickPulse = 0.5;
  CoatPatternConfig coat;
  coat.collarCharm = CollarCharm::bell;
  pose.coatPattern = coat;
  for (auto _ : state) {
    RenderedDog dog = renderer.renderRGBA(breed, {}, pose, state.range(0));
    benchmark::DoNotOptimize(dog.rgba.data());
  }
}
BENCHMARK(BM_RenderDressedTyping)->Arg(256)->Unit(benchmark::kMicrosecond);

// The 512 x 640 pup card: gradient, glow, border, the 340-pixel dog and four lines of text.
// Goal: under 15 ms.
void BM_RenderPupCard(benchmark::State& state) {
  const ChibiDogRenderer renderer;
  const BreedPreset breed = benchBreed();
  PetPose pose;
  pose.expression = DogExpression::happy;
  pose.tongueOut = 1;
  pose.accessory = DogAccessory::bandana;
  for (auto _ : state) {
    std::optional<RGBAImage> card =
        renderer.renderPupCardRGBA(breed, {}, pose, "Biscuit", 3, 5, false, 512, 640);
    benchmark::DoNotOptimize(card->bytes.data());
  }
}
BENCHMARK(BM_RenderPupCard)->Unit(benchmark::kMillisecond);

// A 32 x 32 frame whose six layers are full sprites of letters, with the pupils shifted.
void BM_ComposeFrame32(benchmark::State& state) {
  const std::string letters = "OPDSBEWTCGXY";
  const auto sprite = [&](int seed) {
    Sprite rows;
    for (int y = 0; y < 32; ++y) {
      std::string row;
      for (int x = 0; x < 32; ++x) {
        row += (x + y + seed) % 5 == 0 ? '.' : letters[(x * 7 + y * 3 + seed) % letters.size()];
      }
      rows.push_back(row);
    }
    return rows;
  };
  SpriteBank sprites;
  sprites.tails["curled_wag"] = sprite(1);
  sprites.bodies["sit"] = sprite(2);
  sprites.heads["round"] = sprite(3);
  sprites.ears["pointy_up"] = sprite(4);
  sprites.faces["normal"] = sprite(5);
  sprites.fx["hearts"] = sprite(6);
  const PixelCompositor compositor(sprites, 32);
  BreedPreset breed;
  breed.id = "shiba";
  breed.palette = {{"O", "#2B211E"}, {"P", "#E89242"}, {"D", "#B86624"}, {"S", "#F7D7A8"},
                   {"B", "#FFF5E4"}, {"E", "#241A18"}, {"W", "#FFFFFF"}, {"T", "#F47C8A"},
                   {"C", "#D9483B"}, {"G", "#F7C948"}, {"X", "#FF5C7A"}, {"Y", "#FFE066"}};
  AnimationFrameSpec frame;
  frame.body = "sit";
  frame.head = "round";
  frame.earPose = "up";
  frame.face = "normal";
  frame.tailVariant = "wag";
  frame.fx = "hearts";
  frame.headOffset = {1, -1};
  const std::map<std::string, std::string> overrides = {{"P", "#C07030"}};
  for (auto _ : state) {
    std::vector<std::uint8_t> rgba = compositor.composeRGBA(breed, overrides, frame, {1, -1});
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_ComposeFrame32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tailwick

// Run as the pet's hosts run: freed frame buffers stay in the process for the next frame.
int main(int argc, char** argv) {
  tailwick::platform::keepFreedMemoryForReuse();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
