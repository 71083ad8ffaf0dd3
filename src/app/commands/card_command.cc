#include "card_command.h"

#include <ostream>

#include "breed_source.h"
#include "option_parser.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

// The card's size when none is asked for, and the largest side a card may have.
constexpr std::int64_t kDefaultWidth = 512;
constexpr std::int64_t kDefaultHeight = 640;
constexpr std::int64_t kMaxSide = 4096;

struct CardOptions {
  std::string out;
  std::string name;
  std::optional<std::string> breedID;
  std::int64_t treats = 0;
  std::int64_t cups = 0;
  bool sticker = false;
  std::int64_t width = kDefaultWidth;
  std::int64_t height = kDefaultHeight;
  std::optional<std::string> posePath;
  std::map<std::string, std::string> overrides;
  std::optional<std::string> specDir;
};

Result<std::int64_t> parseCount(const std::string& text, std::string_view what) {
  Result<std::int64_t> number = parseInteger(text, what);
  if (!number.ok()) return number.error();
  if (*number < 0) return Error{std::string(what) + " must be 0 or more: '" + text + "'"};
  return number;
}

// "WxH", each side from 1 to kMaxSide.
Status parseSize(const std::string& text, CardOptions& options) {
  const std::size_t cross = text.find('x');
  const Error wrong{"--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide) +
                    ": '" + text + "'"};
  if (cross == std::string::npos) return wrong;
  Result<std::int64_t> width = parseInteger(text.substr(0, cross), "--size width");
  Result<std::int64_t> height = parseInteger(text.substr(cross + 1), "--size height");
  if (!width.ok() || !height.ok() || *width < 1 || *width > kMaxSide || *height < 1 ||
      *height > kMaxSide) {
    return wrong;
  }
  options.width = *width;
  options.height = *height;
  return success();
}

Result<CardOptions> readOptions(const Arguments& arguments) {
  OptionParser parser(arguments);
  CardOptions options;
  const std::optional<std::string> out = parser.value("--out");
  const std::optional<std::string> name = parser.value("--name");
  options.breedID = parser.value("--breed");
  const std::optional<std::string> treats = parser.value("--treats");
  const std::optional<std::string> cups = parser.value("--cups");
  options.sticker = parser.flag("--sticker");
  const std::optional<std::string> size = parser.value("--size");
  options.posePath = parser.value("--pose");
  const std::vector<std::string> overrides = parser.values("--override");
  options.specDir = parser.value("--spec-dir");
  if (Status done = parser.finish(); !done.ok()) return done.error();

  if (!out) return Error{"--out FILE is required"};
  options.out = *out;
  if (!options.sticker) {
    if (!name) return Error{"--name NAME is required (it may be empty: --name '')"};
    if (!treats) return Error{"--treats N is required"};
    if (!cups) return Error{"--cups N is required"};
  }
  options.name = name.value_or("");
  if (treats) {
    Result<std::int64_t> count = parseCount(*treats, "--treats");
    if (!count.ok()) return count.error();
    options.treats = *count;
  }
  if (cups) {
    Result<std::int64_t> count = parseCount(*cups, "--cups");
    if (!count.ok()) return count.error();
    options.cups = *count;
  }
  if (size) {
    if (Status parsed = parseSize(*size, options); !parsed.ok()) return parsed.error();
  }
  Result<std::map<std::string, std::string>> parsed = parseOverrides(overrides);
  if (!parsed.ok()) return parsed.error();
  options.overrides = std::move(*parsed);
  return options;
}

}  // namespace

int runCard(const Arguments& arguments, CommandStreams& streams) {
  Result<CardOptions> options = readOptions(arguments);
  if (!options.ok()) return fail(streams, options.description());
  Result<std::filesystem::path> directory = specDirectory(options->specDir);
  if (!directory.ok()) return fail(streams, directory.description());
  Result<std::vector<BreedPreset>> breeds = readBreeds(*directory);
  if (!breeds.ok()) return fail(streams, breeds.description());
  Result<BreedPreset> breed = chooseBreed(*breeds, options->breedID);
  if (!breed.ok()) return fail(streams, breed.description());
  Result<PetPose> pose = readPose(options->posePath);
  if (!pose.ok()) return fail(streams, pose.description());

  const std::optional<RGBAImage> image = ChibiDogRenderer().renderPupCardRGBA(
      *breed, options->overrides, *pose, options->name, options->treats, options->cups,
      options->sticker, options->width, options->height);
  if (!image) return fail(streams, "cannot make a drawing surface");
  return writePicture(*image, options->out, streams);
}

}  // namespace tailwick::app
