// Finds the spec directory and reads its three documents ("breeds.json", "animations.json",
// "sprites.json") into one LoadedSpecs value. Nothing is cached: every call searches and reads
// again, on the caller's thread; a failed load leaves nothing behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/animation_spec.h"
#include "tailwick/pet/sprite_bank.h"
#include "tailwick/platform/result.h"

namespace tailwick {

struct LoadedSpecs {
  std::vector<BreedPreset> breeds;  // in document order
  AnimationSpec animations;
  SpriteBank sprites;

  // The first preset whose id is exactly `id`, else the first preset. A list built by hand without
  // any preset gives a plain preset with an empty palette, so the renderers draw the defaults.
  BreedPreset breed(std::string_view id) const;

  bool operator==(const LoadedSpecs&) const = default;
};

namespace specError {
inline constexpr std::string_view kDirectoryNotFound =
    "Could not locate Tailwick shared/spec directory.";
}

// Where the spec directory is looked for. Each root yields eight candidates: its "shared/spec",
// then that of each of its seven nearest ancestors.
struct SpecSearchRoots {
  std::optional<std::filesystem::path> environmentDirectory;  // TAILWICK_SPEC_DIR, when set
  // The installed build's resources: "share/tailwick" of the prefix the executable runs from.
  std::optional<std::filesystem::path> resourceDirectory;
  std::filesystem::path workingDirectory;
  std::optional<std::filesystem::path> executableDirectory;
  std::filesystem::path sourceDirectory;  // the loader's source folder, fixed at build time

  // The roots of the running process.
  static SpecSearchRoots ofThisProcess();
};

struct SpecLoader {
  // Every candidate directory in search order: the environment's directory, the resources' "spec"
  // folder, then the eight candidates of each root.
  static std::vector<std::filesystem::path> candidateDirectories(const SpecSearchRoots& roots);

  // The first candidate that holds an entry named "breeds.json"; fails with
  // "Could not locate Tailwick shared/spec directory." when none does.
  static Result<std::filesystem::path> locateSpecDirectory(const SpecSearchRoots& roots);
  static Result<std::filesystem::path> locateSpecDirectory();

  // Reads the three documents from `directory` (used as given) or from the located directory. Fails
  // with the first error: "Cannot read <path>: <reason>", or "<document>: <reader's description>"
  // for a document that is not valid for its format, or "<document>: <problem>" for one the engines
  // cannot run on (no "idle" animation, an animation without frames, blinkMinSeconds greater than
  // blinkMaxSeconds, a canvas size outside 1 to 512, no breeds).
  static Result<LoadedSpecs> load(const std::optional<std::filesystem::path>& directory = {});
};

}  // namespace tailwick
