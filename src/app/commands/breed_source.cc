#include "breed_source.h"

#include <ostream>

#include "tailwick/json/json.h"
#include "tailwick/look/color_rgba.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/platform/atomic_file.h"

namespace tailwick::app {
namespace {

constexpr std::string_view kBreedsFile = "breeds.json";
constexpr std::string_view kDefaultBreed = "shiba";

}  // namespace

Result<std::filesystem::path> specDirectory(const std::optional<std::string>& specDir) {
  if (specDir) return std::filesystem::path(*specDir);
  return SpecLoader::locateSpecDirectory();
}

Result<std::vector<BreedPreset>> readBreeds(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / kBreedsFile;
  Result<std::optional<std::string>> bytes = platform::readWholeFile(path);
  if (!bytes.ok()) return bytes.error();
  if (!*bytes) return Error{"Cannot read " + path.string() + ": No such file or directory"};
  Result<BreedsCatalog> catalog = decodeBreedsCatalog(**bytes);
  if (!catalog.ok()) return Error{std::string(kBreedsFile) + ": " + catalog.description()};
  if (catalog->breeds.empty()) {
    return Error{std::string(kBreedsFile) + ": the breed list is empty"};
  }
  return std::move(catalog->breeds);
}

Result<BreedPreset> chooseBreed(const std::vector<BreedPreset>& breeds,
                                const std::optional<std::string>& id) {
  const std::string_view wanted = id ? std::string_view(*id) : kDefaultBreed;
  for (const BreedPreset& breed : breeds) {
    if (breed.id == wanted) return breed;
  }
  if (!id && !breeds.empty()) return breeds.front();
  std::string known;
  for (const BreedPreset& breed : breeds) known += (known.empty() ? "" : ", ") + breed.id;
  return Error{"unknown breed '" + std::string(wanted) + "' (known: " + known + ")"};
}

Result<std::map<std::string, std::string>> parseOverrides(const std::vector<std::string>& values) {
  std::map<std::string, std::string> overrides;
  for (const std::string& value : values) {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0) {
      return Error{"--override needs LETTER=COLOUR: '" + value + "'"};
    }
    const std::string colour = value.substr(equals + 1);
    if (!ColorRGBA::fromHex(colour)) {
      return Error{"--override colour is not hex colour text: '" + colour + "'"};
    }
    overrides[value.substr(0, equals)] = colour;
  }
  return overrides;
}

Result<PetPose> readPose(const std::optional<std::string>& path) {
  if (!path) return PetPose{};
  Result<std::optional<std::string>> bytes = platform::readWholeFile(*path);
  if (!bytes.ok()) return bytes.error();
  if (!*bytes) return Error{"Cannot read " + *path + ": No such file or directory"};
  Result<Json> document = json::parseObject(**bytes);
  if (!document.ok()) return Error{*path + ": " + document.description()};
  Result<PetPose> pose = readPetPose(*document, PetPose{});
  if (!pose.ok()) return Error{*path + ": " + pose.description()};
  return pose;
}

int writePicture(const RGBAImage& image, const std::string& out, CommandStreams& streams) {
  if (Status written = writePNG(image, out); !written.ok()) {
    return fail(streams, written.description());
  }
  streams.out << "Wrote " << out << " (" << image.width << " x " << image.height << " pixels)\n";
  return 0;
}

}  // namespace tailwick::app
