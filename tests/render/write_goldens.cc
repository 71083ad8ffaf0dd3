// Writes the golden images into the folder named by the first argument. Run by
// scripts/update-goldens only: the images change only when someone means them to.
#include <iostream>

#include "golden_cases.h"
#include "tailwick/render/chibi_dog_renderer.h"

int main(int argc, char** argv) {
  using namespace tailwick;
  if (argc != 2) {
    std::cerr << "usage: write_goldens FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (const testing::GoldenCase& golden : testing::goldenCases()) {
    const RenderedDog dog =
        ChibiDogRenderer().renderRGBA(golden.breed, {}, golden.pose, testing::kGoldenSize);
    if (!dog.image) {
      std::cerr << "write_goldens: no drawing surface for " << golden.file << '\n';
      return 1;
    }
    if (Status written = writePNG(*dog.image, folder / golden.file); !written.ok()) {
      std::cerr << "write_goldens: " << written.description() << '\n';
      return 1;
    }
    std::cout << "wrote " << (folder / golden.file).string() << '\n';
  }
  const testing::CardGolden golden = testing::cardGolden();
  const std::optional<RGBAImage> card = ChibiDogRenderer().renderPupCardRGBA(
      golden.breed, {}, golden.pose, golden.pupName, golden.treatsToday, golden.waterCups, false,
      golden.width, golden.height);
  if (!card) {
    std::cerr << "write_goldens: no drawing surface for " << golden.file << '\n';
    return 1;
  }
  if (Status written = writePNG(*card, folder / golden.file); !written.ok()) {
    std::cerr << "write_goldens: " << written.description() << '\n';
    return 1;
  }
  std::cout << "wrote " << (folder / golden.file).string() << '\n';
  return 0;
}
