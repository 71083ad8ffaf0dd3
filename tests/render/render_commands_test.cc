// tailwick-pet render, sheet and card, run in-process against spec folders built by the test.
#include <gtest/gtest.h>

#include <sstream>

#include "commands/command.h"
#include "render_fixtures.h"
#include "support/temp_dir.h"
#include "tailwick/json/json.h"
#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/sprite_bank.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick {
namespace {

using testing::TempDir;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(app::Arguments arguments) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  app::CommandStreams streams{in, out, err};
  const int status = app::dispatch(arguments, streams);
  return {status, out.str(), err.str()};
}

void writeJson(const TempDir& folder, const std::string& name, const Json& value) {
  folder.write("spec/" + name, json::formatFile(value).value());
}

// A spec folder with only the breeds document: the vector dog needs nothing else.
class RenderCommand : public ::testing::Test {
 protected:
  RenderCommand() {
    BreedsCatalog catalog{1,
                          {testing::testBreed("shiba", "shiba_mask"),
                           testing::testBreed("corgi", "corgi_bib", EarStyle::radar)}};
    writeJson(folder, "breeds.json", toJson(catalog));
  }

  std::string spec() const { return (folder.path() / "spec").string(); }
  std::string file(const std::string& name) const { return (folder.path() / name).string(); }

  // The pixel compositor's documents: a 4-pixel canvas whose idle frame paints a 2 x 2 body; blink
  // has the same frame.
  void addPixelDocuments() const {
    AnimationSpec animations;
    animations.version = 1;
    animations.canvasSize = 4;
    animations.fps = {std::nullopt, 4, 12, 30, 1};
    AnimationFrameSpec frame;
    frame.body = "body";
    frame.face = "normal";
    frame.durationMs = 100;
    animations.states["idle"] = {true, {frame}};
    animations.states["blink"] = {false, {frame}};
    writeJson(folder, "animations.json", toJson(animations));
    SpriteBank sprites;
    sprites.version = 1;
    sprites.bodies["body"] = {"PP", "PP"};
    writeJson(folder, "sprites.json", toJson(sprites));
  }

  TempDir folder;
};

TEST_F(RenderCommand, WritesTheRenderersBufferAsPNG) {
  const std::string out = file("dog.png");
  const Outcome outcome = run({"render", "--spec-dir", spec(), "--out", out, "--size", "96"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Wrote " + out + " (96 x 96 pixels)\n");
  EXPECT_EQ(outcome.err, "");

  const Result<RGBAImage> png = readPNG(out);
  ASSERT_TRUE(png.ok()) << png.description();
  const std::vector<std::uint8_t> expected =
      ChibiDogRenderer()
          .renderRGBA(testing::testBreed("shiba", "shiba_mask"), {}, PetPose{}, 96)
          .rgba;
  ASSERT_EQ(png->bytes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NEAR(png->bytes[i], expected[i], 1) << "byte " << i;
  }
}

TEST_F(RenderCommand, ReadsThePoseOverTheDefaultsAndAppliesOverrides) {
  const auto pose = folder.write("pose.json", R"({"facingRight": false, "expression": "sad"})");
  const std::string out = file("dog.png");
  const Outcome outcome = run({"render", "--spec-dir", spec(), "--out", out, "--breed", "corgi",
                               "--pose", pose.string(), "--override", "P=#000000", "--size", "1"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Wrote " + out + " (64 x 64 pixels)\n");

  PetPose expected;
  expected.facingRight = false;
  expected.expression = DogExpression::sad;
  const std::vector<std::uint8_t> rgba =
      ChibiDogRenderer()
          .renderRGBA(testing::testBreed("corgi", "corgi_bib", EarStyle::radar), {{"P", "#000000"}},
                      expected, 64)
          .rgba;
  const Result<RGBAImage> png = readPNG(out);
  ASSERT_TRUE(png.ok());
  for (std::size_t i = 0; i < rgba.size(); ++i) ASSERT_NEAR(png->bytes[i], rgba[i], 1);
  // The head's coat is black.
  EXPECT_EQ(testing::pixelAt(png->bytes, 64, 40, 46), (testing::Pixel{0, 0, 0, 255}));
}

TEST_F(RenderCommand, DrawsTheSamplePoseThatShipsWithTheSpecDocuments) {
  const std::string sample =
      (std::filesystem::path(TAILWICK_REPOSITORY_SPEC_DIR) / "poses" / "sitting-happy.json")
          .string();
  const std::string posed = file("posed.png");
  const std::string resting = file("resting.png");
  const Outcome outcome = run({"render", "--spec-dir", TAILWICK_REPOSITORY_SPEC_DIR, "--out", posed,
                               "--size", "128", "--pose", sample});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ASSERT_EQ(
      run({"render", "--spec-dir", TAILWICK_REPOSITORY_SPEC_DIR, "--out", resting, "--size", "128"})
          .status,
      0);
  const Result<RGBAImage> posedPNG = readPNG(posed);
  const Result<RGBAImage> restingPNG = readPNG(resting);
  ASSERT_TRUE(posedPNG.ok() && restingPNG.ok());
  EXPECT_NE(posedPNG->bytes, restingPNG->bytes);
}

TEST_F(RenderCommand, PaintsAPixelFrameWithStraightAlpha) {
  addPixelDocuments();
  const std::string out = file("frame.png");
  const Outcome outcome = run({"render", "--pixel", "--state", "idle", "--frame", "0", "--pupil",
                               "1,-1", "--spec-dir", spec(), "--out", out});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Wrote " + out + " (4 x 4 pixels)\n");
  const Result<RGBAImage> png = readPNG(out);
  ASSERT_TRUE(png.ok());
  const std::uint8_t red[] = {0xE0, 0x80, 0x40, 0xFF};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool body = x < 2 && y < 2;
      for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(png->bytes[(x + y * 4) * 4 + channel], body ? red[channel] : 0) << x << ", " << y;
      }
    }
  }
}

TEST_F(RenderCommand, ExplainsWhatItCannotDo) {
  addPixelDocuments();
  const std::string out = file("x.png");
  const std::string pose = folder.write("bad.json", R"({"tailAngle": "wide"})").string();
  const std::string notJson = folder.write("not.json", "{").string();
  const struct {
    const char* name;
    app::Arguments arguments;
    std::string message;
  } cases[] = {
      {"no output", {"render", "--spec-dir", spec()}, "--out FILE is required"},
      {"unknown breed",
       {"render", "--spec-dir", spec(), "--out", out, "--breed", "poodle"},
       "unknown breed 'poodle' (known: shiba, corgi)"},
      {"override without letter",
       {"render", "--spec-dir", spec(), "--out", out, "--override", "#000000"},
       "--override needs LETTER=COLOUR: '#000000'"},
      {"override no colour",
       {"render", "--spec-dir", spec(), "--out", out, "--override", "P=red"},
       "--override colour is not hex colour text: 'red'"},
      {"size zero",
       {"render", "--spec-dir", spec(), "--out", out, "--size", "0"},
       "--size must be from 1 to 2048: '0'"},
      {"size text",
       {"render", "--spec-dir", spec(), "--out", out, "--size", "big"},
       "--size must be a whole number: 'big'"},
      {"state without pixel",
       {"render", "--spec-dir", spec(), "--out", out, "--state", "idle"},
       "--state, --frame and --pupil need --pixel"},
      {"pixel without state",
       {"render", "--spec-dir", spec(), "--out", out, "--pixel", "--frame", "0"},
       "--pixel needs --state S"},
      {"unknown state",
       {"render", "--spec-dir", spec(), "--out", out, "--pixel", "--state", "nap", "--frame", "0"},
       "unknown state 'nap'; states: blink, idle"},
      {"state without animation",
       {"render", "--spec-dir", spec(), "--out", out, "--pixel", "--state", "sleep", "--frame",
        "0"},
       "animations.json has no animation for state 'sleep'"},
      {"frame out of range",
       {"render", "--spec-dir", spec(), "--out", out, "--pixel", "--state", "idle", "--frame", "1"},
       "frame 1 is outside 0 to 0 for state 'idle'"},
      {"bad pupil",
       {"render", "--spec-dir", spec(), "--out", out, "--pixel", "--state", "idle", "--frame", "0",
        "--pupil", "1"},
       "--pupil needs X,Y: '1'"},
      {"pose of the wrong type",
       {"render", "--spec-dir", spec(), "--out", out, "--pose", pose},
       pose + ": Expected Double value for key \"tailAngle\" but found a string instead."},
      {"pose not JSON", {"render", "--spec-dir", spec(), "--out", out, "--pose", notJson}, ""},
      {"no breeds document",
       {"render", "--spec-dir", file("nowhere"), "--out", out},
       "Cannot read " + file("nowhere") + "/breeds.json: No such file or directory"},
      {"unknown option", {"render", "--out", out, "--colour", "red"}, "unknown option '--colour'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    if (c.message.empty()) {
      EXPECT_TRUE(outcome.err.starts_with("tailwick-pet: " + notJson + ": ")) << outcome.err;
    } else {
      EXPECT_EQ(outcome.err, "tailwick-pet: " + c.message + "\n");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(RenderCommand, SheetLaysOutEveryCellOnOneImage) {
  const std::string out = file("sheet.png");
  const Outcome outcome = run({"sheet", "--spec-dir", spec(), "--out", out, "--cell", "64"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Result<RGBAImage> png = readPNG(out);
  ASSERT_TRUE(png.ok()) << png.description();
  // Eight columns of 64-pixel cells with 10-pixel gaps and 16-pixel margins.
  EXPECT_EQ(png->width, 2 * 16 + 8 * 74 - 10);
  EXPECT_EQ(outcome.out, "Wrote " + out + " (614 x " + std::to_string(png->height) + " pixels)\n");
  // An opaque page.
  for (std::size_t at = 3; at < png->bytes.size(); at += 4) ASSERT_EQ(png->bytes[at], 255);

  const Outcome tiny = run({"sheet", "--spec-dir", spec(), "--out", out, "--cell", "10"});
  EXPECT_EQ(tiny.status, 1);
  EXPECT_EQ(tiny.err, "tailwick-pet: cells must be 64 to 1024 pixels and columns 1 to 32\n");
  const Outcome huge = run({"sheet", "--spec-dir", spec(), "--out", out, "--cell", "1000"});
  EXPECT_EQ(huge.status, 1);
  EXPECT_TRUE(huge.err.ends_with("pixels, more than 4096 on a side\n")) << huge.err;
}

TEST_F(RenderCommand, CardWritesThePupCardOrTheSticker) {
  const std::string out = file("card.png");
  const auto pose = folder.write("pose.json", R"({"expression": "happy"})");
  const Outcome outcome =
      run({"card", "--spec-dir", spec(), "--name", "Biscuit", "--breed", "corgi", "--treats", "3",
           "--cups", "5", "--size", "300x400", "--pose", pose.string(), "--out", out});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Wrote " + out + " (300 x 400 pixels)\n");
  PetPose happy;
  happy.expression = DogExpression::happy;
  const std::optional<RGBAImage> expected = ChibiDogRenderer().renderPupCardRGBA(
      testing::testBreed("corgi", "corgi_bib", EarStyle::radar), {}, happy, "Biscuit", 3, 5, false,
      300, 400);
  const Result<RGBAImage> png = readPNG(out);
  ASSERT_TRUE(png.ok()) << png.description();
  ASSERT_EQ(png->bytes.size(), expected->bytes.size());
  for (std::size_t i = 0; i < expected->bytes.size(); ++i) {
    ASSERT_NEAR(png->bytes[i], expected->bytes[i], 1) << "byte " << i;
  }

  const Outcome defaults = run(
      {"card", "--spec-dir", spec(), "--name", "", "--treats", "0", "--cups", "0", "--out", out});
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  EXPECT_EQ(defaults.out, "Wrote " + out + " (512 x 640 pixels)\n");

  const Outcome sticker =
      run({"card", "--spec-dir", spec(), "--sticker", "--size", "32x500", "--out", out});
  ASSERT_EQ(sticker.status, 0) << sticker.err;
  EXPECT_EQ(sticker.out, "Wrote " + out + " (64 x 64 pixels)\n");
}

TEST_F(RenderCommand, CardExplainsWhatItCannotDo) {
  const std::string out = file("card.png");
  const app::Arguments base = {"card", "--spec-dir", spec(), "--out", out};
  const auto with = [&](std::initializer_list<std::string> extra) {
    app::Arguments arguments = base;
    arguments.insert(arguments.end(), extra);
    return arguments;
  };
  const struct {
    const char* name;
    app::Arguments arguments;
    std::string message;
  } cases[] = {
      {"no output", {"card", "--spec-dir", spec(), "--sticker"}, "--out FILE is required"},
      {"no name", with({"--treats", "1", "--cups", "1"}),
       "--name NAME is required (it may be empty: --name '')"},
      {"no treats", with({"--name", "A", "--cups", "1"}), "--treats N is required"},
      {"no cups", with({"--name", "A", "--treats", "1"}), "--cups N is required"},
      {"negative treats", with({"--name", "A", "--treats", "-1", "--cups", "1"}),
       "--treats must be 0 or more: '-1'"},
      {"cups not a number", with({"--name", "A", "--treats", "1", "--cups", "many"}),
       "--cups must be a whole number: 'many'"},
      {"size without height", with({"--sticker", "--size", "300"}),
       "--size needs WIDTHxHEIGHT, each from 1 to 4096: '300'"},
      {"size too large", with({"--sticker", "--size", "5000x10"}),
       "--size needs WIDTHxHEIGHT, each from 1 to 4096: '5000x10'"},
      {"unknown breed", with({"--sticker", "--breed", "poodle"}),
       "unknown breed 'poodle' (known: shiba, corgi)"},
      {"missing pose", with({"--sticker", "--pose", file("none.json")}),
       "Cannot read " + file("none.json") + ": No such file or directory"},
      {"unknown option", with({"--sticker", "--colour", "red"}), "unknown option '--colour'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tailwick-pet: " + c.message + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace tailwick
