// A frame is drawn only when its picture differs from the last one drawn.
#include "runtime/frame_picture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tailwick::app {
namespace {

constexpr std::int64_t kDogPixels = 128;

// Breeds made here share the same two palette entries, so two of them differ in nothing but the
// id.
BreedPreset breed(std::string id) {
  BreedPreset preset;
  preset.id = std::move(id);
  preset.palette = {{"P", "#D08A4E"}, {"C", "#C0392B"}};
  return preset;
}

PetFrame asleep() {
  PetFrame frame;
  frame.pose.state = PetState::sleep;
  frame.pose.expression = DogExpression::sleep;
  frame.pose.fx = DogFX::zzz;
  frame.pose.fxPhase = 1.5;
  frame.pose.time = 12.0;
  return frame;
}

// The name is handed over beside the frame because framePicture takes it as an argument of its
// own.
struct Change {
  const char* part;
  std::function<void(PetFrame&, std::optional<std::string>&)> apply;
};

// One change in each part of what a frame shows.
const Change kChanges[] = {
    {"pose", [](PetFrame& f, auto&) { f.pose.state = PetState::idle; }},
    {"breathing", [](PetFrame& f, auto&) { f.pose.breathPhase += 0.01; }},
    {"expression", [](PetFrame& f, auto&) { f.pose.expression = DogExpression::happy; }},
    {"accessory", [](PetFrame& f, auto&) { f.pose.accessory = DogAccessory::headphones; }},
    {"effect", [](PetFrame& f, auto&) { f.pose.fx = DogFX::hearts; }},
    {"effect phase", [](PetFrame& f, auto&) { f.pose.fxPhase += 0.25; }},
    {"bubble text",
     [](PetFrame& f, auto&) {
       f.bubble = BubbleText{"Done!", ""};
     }},
    {"thinking dots",
     [](PetFrame& f, auto&) {
       f.bubble = BubbleText{"Hmm", ".."};
     }},
    {"question", [](PetFrame& f, auto&) { f.bubbleAsks = true; }},
    {"spring", [](PetFrame& f, auto&) { f.springOffset.y = 2; }},
    {"name plate", [](PetFrame&, std::optional<std::string>& name) { name = "Biscuit"; }},
};

TEST(FramePicture, AChangeInEachPartDrawsANewFrame) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.part);
    // A new LastPicture and a new frame for each change: a shared frame would carry the earlier
    // changes along, and no entry would be tested alone.
    LastPicture<FramePicture> last;
    PetFrame frame = asleep();
    std::optional<std::string> name;
    // Nothing is kept yet, so the first picture counts as changed. The call also keeps it for the
    // comparison below.
    ASSERT_TRUE(last.changed(framePicture(breed("shiba"), {}, frame, kDogPixels, name)));
    change.apply(frame, name);
    EXPECT_TRUE(last.changed(framePicture(breed("shiba"), {}, frame, kDogPixels, name)));
    // ... and once drawn, the changed picture is the one kept.
    EXPECT_FALSE(last.changed(framePicture(breed("shiba"), {}, frame, kDogPixels, name)));
  }
}

TEST(FramePicture, ANewLookDrawsANewFrame) {
  LastPicture<FramePicture> last;
  ASSERT_TRUE(last.changed(framePicture(breed("shiba"), {}, asleep(), kDogPixels, {})));
  // Each call is compared with the one before it and differs from that in one thing: the id, then
  // the colour given for P, then the size, 128 to 256.
  EXPECT_TRUE(last.changed(framePicture(breed("corgi"), {}, asleep(), kDogPixels, {})));
  EXPECT_TRUE(
      last.changed(framePicture(breed("corgi"), {{"P", "#000000"}}, asleep(), kDogPixels, {})));
  EXPECT_TRUE(
      last.changed(framePicture(breed("corgi"), {{"P", "#000000"}}, asleep(), kDogPixels * 2, {})));
}

TEST(FramePicture, AnUnchangedPictureDrawsNoFrame) {
  LastPicture<FramePicture> last;
  PetFrame frame = asleep();
  ASSERT_TRUE(last.changed(framePicture(breed("shiba"), {}, frame, kDogPixels, "Biscuit")));
  // The sounds of a frame and a clock nothing drawn follows are not part of its picture.
  frame.sounds.push_back(SoundCue::happyArf);
  frame.pose.time += 0.25;
  // The time went from 12.0 to 12.25, yet the picture equals the kept one. Asking twice shows that
  // a false answer leaves the kept picture in place.
  EXPECT_FALSE(last.changed(framePicture(breed("shiba"), {}, frame, kDogPixels, "Biscuit")));
  EXPECT_FALSE(last.changed(framePicture(breed("shiba"), {}, frame, kDogPixels, "Biscuit")));
}

TEST(FramePicture, ForgettingDrawsTheNextFrameAgain) {
  LastPicture<FramePicture> last;
  ASSERT_TRUE(last.changed(framePicture(breed("shiba"), {}, asleep(), kDogPixels, {})));
  last.forget();
  // The same picture as the one above: without forget() the answer would be false.
  EXPECT_TRUE(last.changed(framePicture(breed("shiba"), {}, asleep(), kDogPixels, {})));
}

}  // namespace
}  // namespace tailwick::app
