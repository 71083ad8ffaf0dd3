#include "pup_card_export.h"

#include <ctime>

#include "tailwick/platform/atomic_file.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

// The saved card's size: the card's own proportions at twice its smallest size.
constexpr std::int64_t kCardWidth = 512;
constexpr std::int64_t kCardHeight = 640;

}  // namespace

std::filesystem::path pupCardPath(const std::filesystem::path& folder, DateTime now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char name[64];
  std::strftime(name, sizeof name, "tailwick-pup-card-%Y%m%d-%H%M%S.png", &local);
  return folder / name;
}

std::optional<RGBAImage> pupCardPicture(const PupCardContent& content) {
  static const ChibiDogRenderer renderer;
  return renderer.renderPupCardRGBA(content.breed, content.paletteOverrides, content.pose,
                                    content.pupName, content.treatsToday, content.waterCups,
                                    /*transparentSticker=*/false, kCardWidth, kCardHeight);
}

Result<std::filesystem::path> savePupCard(const std::filesystem::path& folder,
                                          const PupCardContent& content, DateTime now) {
  const std::optional<RGBAImage> picture = pupCardPicture(content);
  if (!picture) return Error{"cannot make a drawing surface for the card"};
  if (Status made = platform::createDirectories(folder); !made.ok()) return made.error();
  const std::filesystem::path path = pupCardPath(folder, now);
  if (Status written = writePNG(*picture, path); !written.ok()) return written.error();
  return path;
}

}  // namespace tailwick::app
