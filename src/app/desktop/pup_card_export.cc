#include "pup_card_export.h"

#include <ctime>

#include "tailwick/platform/atomic_file.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

constexpr std::int64_t kCardPixels = 512;

}  // namespace

std::filesystem::path pupCardPath(const std::filesystem::path& folder, DateTime now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char name[64];
  std::strftime(name, sizeof name, "tailwick-pup-card-%Y%m%d-%H%M%S.png", &local);
  return folder / name;
}

RGBAImage pupCardPicture(const BreedPreset& breed,
                         const std::map<std::string, std::string>& paletteOverrides,
                         const PetPose& pose) {
  static const ChibiDogRenderer renderer;
  RenderedDog dog = renderer.renderRGBA(breed, paletteOverrides, pose, kCardPixels);
  if (dog.image) return *dog.image;
  const std::int64_t side = ChibiDogRenderer::bufferSide(kCardPixels);
  return RGBAImage{side, side, AlphaMode::premultiplied, std::move(dog.rgba)};
}

Result<std::filesystem::path> savePupCard(const std::filesystem::path& folder,
                                          const BreedPreset& breed,
                                          const std::map<std::string, std::string>& overrides,
                                          const PetPose& pose, DateTime now) {
  if (Status made = platform::createDirectories(folder); !made.ok()) return made.error();
  const std::filesystem::path path = pupCardPath(folder, now);
  if (Status written = writePNG(pupCardPicture(breed, overrides, pose), path); !written.ok()) {
    return written.error();
  }
  return path;
}

}  // namespace tailwick::app
