#include "render_command.h"

#include <ostream>

#include "breed_source.h"
#include "option_parser.h"
#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "tailwick/render/pixel_compositor.h"

namespace tailwick::app {
namespace {

constexpr std::int64_t kDefaultSize = 256;

struct RenderOptions {
  std::string out;
  std::optional<std::string> posePath;
  std::optional<std::string> breedID;
  std::map<std::string, std::string> overrides;
  std::int64_t size = kDefaultSize;
  std::optional<std::string> specDir;
  bool pixel = false;
  std::string state;
  std::int64_t frame = 0;
  PupilOffset pupil;
};

Result<PupilOffset> parsePupil(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return Error{"--pupil needs X,Y: '" + text + "'"};
  Result<std::int64_t> x = parseInteger(text.substr(0, comma), "--pupil x");
  if (!x.ok()) return x.error();
  Result<std::int64_t> y = parseInteger(text.substr(comma + 1), "--pupil y");
  if (!y.ok()) return y.error();
  return PupilOffset{*x, *y};
}

Result<RenderOptions> readOptions(const Arguments& arguments) {
  OptionParser parser(arguments);
  RenderOptions options;
  const std::optional<std::string> out = parser.value("--out");
  options.posePath = parser.value("--pose");
  options.breedID = parser.value("--breed");
  const std::vector<std::string> overrides = parser.values("--override");
  const std::optional<std::string> size = parser.value("--size");
  options.specDir = parser.value("--spec-dir");
  options.pixel = parser.flag("--pixel");
  const std::optional<std::string> state = parser.value("--state");
  const std::optional<std::string> frame = parser.value("--frame");
  const std::optional<std::string> pupil = parser.value("--pupil");
  if (Status done = parser.finish(); !done.ok()) return done.error();

  if (!out) return Error{"--out FILE is required"};
  options.out = *out;
  Result<std::map<std::string, std::string>> parsed = parseOverrides(overrides);
  if (!parsed.ok()) return parsed.error();
  options.overrides = std::move(*parsed);

  if (!options.pixel) {
    if (state || frame || pupil) return Error{"--state, --frame and --pupil need --pixel"};
    if (size) {
      Result<std::int64_t> number = parseInteger(*size, "--size");
      if (!number.ok()) return number.error();
      if (*number < 1 || *number > ChibiDogRenderer::kMaxPixelSize) {
        return Error{"--size must be from 1 to " + std::to_string(ChibiDogRenderer::kMaxPixelSize) +
                     ": '" + *size + "'"};
      }
      options.size = *number;
    }
    return options;
  }

  if (size)
    return Error{"--size cannot be used with --pixel (the canvas size comes from the animations)"};
  if (options.posePath) return Error{"--pose cannot be used with --pixel"};
  if (!state) return Error{"--pixel needs --state S"};
  if (!frame) return Error{"--pixel needs --frame I"};
  // The state is looked up in the animations document once it is read.
  options.state = *state;
  Result<std::int64_t> index = parseInteger(*frame, "--frame");
  if (!index.ok()) return index.error();
  options.frame = *index;
  if (pupil) {
    Result<PupilOffset> offset = parsePupil(*pupil);
    if (!offset.ok()) return offset.error();
    options.pupil = *offset;
  }
  return options;
}

// The states the animations document has frames for, in its order.
std::string stateList(const AnimationSpec& animations) {
  std::string list;
  for (const auto& [name, animation] : animations.states) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

Result<RGBAImage> renderVector(const RenderOptions& options,
                               const std::filesystem::path& directory) {
  Result<std::vector<BreedPreset>> breeds = readBreeds(directory);
  if (!breeds.ok()) return breeds.error();
  Result<BreedPreset> breed = chooseBreed(*breeds, options.breedID);
  if (!breed.ok()) return breed.error();
  Result<PetPose> pose = readPose(options.posePath);
  if (!pose.ok()) return pose.error();
  RenderedDog rendered =
      ChibiDogRenderer().renderRGBA(*breed, options.overrides, *pose, options.size);
  if (!rendered.image) return Error{"cannot make a drawing surface"};
  return std::move(*rendered.image);
}

Result<RGBAImage> renderPixel(const RenderOptions& options,
                              const std::filesystem::path& directory) {
  Result<LoadedSpecs> specs = SpecLoader::load(directory);
  if (!specs.ok()) return specs.error();
  Result<BreedPreset> breed = chooseBreed(specs->breeds, options.breedID);
  if (!breed.ok()) return breed.error();
  const std::string& state = options.state;
  const auto animation = specs->animations.states.find(state);
  if (animation == specs->animations.states.end()) {
    if (petStateFromRaw(state)) {
      return Error{"animations.json has no animation for state '" + state + "'"};
    }
    return Error{"unknown state '" + state + "'; states: " + stateList(specs->animations)};
  }
  const auto& frames = animation->second.frames;
  if (options.frame < 0 || options.frame >= static_cast<std::int64_t>(frames.size())) {
    return Error{"frame " + std::to_string(options.frame) + " is outside 0 to " +
                 std::to_string(static_cast<std::int64_t>(frames.size()) - 1) + " for state '" +
                 state + "'"};
  }
  const PixelCompositor compositor(specs->sprites, specs->animations.canvasSize);
  const std::vector<std::uint8_t> rgba = compositor.composeRGBA(
      *breed, options.overrides, frames[static_cast<std::size_t>(options.frame)], options.pupil);
  std::optional<RGBAImage> image = compositor.makeCGImage(rgba);
  if (!image) return Error{"the canvas size is empty"};
  return std::move(*image);
}

}  // namespace

int runRender(const Arguments& arguments, CommandStreams& streams) {
  Result<RenderOptions> options = readOptions(arguments);
  if (!options.ok()) return fail(streams, options.description());
  Result<std::filesystem::path> directory = specDirectory(options->specDir);
  if (!directory.ok()) return fail(streams, directory.description());

  Result<RGBAImage> image =
      options->pixel ? renderPixel(*options, *directory) : renderVector(*options, *directory);
  if (!image.ok()) return fail(streams, image.description());
  return writePicture(*image, options->out, streams);
}

}  // namespace tailwick::app
