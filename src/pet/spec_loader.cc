#include "tailwick/pet/spec_loader.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "tailwick/platform/atomic_file.h"

#if !defined(TAILWICK_SPEC_SOURCE_DIR) || !defined(TAILWICK_RESOURCES_FROM_BINDIR)
#error "the build must define TAILWICK_SPEC_SOURCE_DIR and TAILWICK_RESOURCES_FROM_BINDIR"
#endif

namespace tailwick {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBreedsFile = "breeds.json";
constexpr std::string_view kAnimationsFile = "animations.json";
constexpr std::string_view kSpritesFile = "sprites.json";

// A root and its seven nearest ancestors each get a look for "shared/spec".
constexpr int kAncestorsSearched = 7;
// The compositor's canvas is allocated from the document's number, so it is kept sane here.
constexpr std::int64_t kMaxCanvasSize = 512;

std::optional<fs::path> environmentSpecDirectory() {
  const char* value = std::getenv("TAILWICK_SPEC_DIR");
  if (!value || !*value) return std::nullopt;
  return fs::path(value);
}

std::optional<fs::path> runningExecutableDirectory() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) return std::nullopt;
  return executable.parent_path();
}

bool holdsBreedsDocument(const fs::path& directory) {
  std::error_code error;
  return fs::symlink_status(directory / kBreedsFile, error).type() != fs::file_type::not_found &&
         !error;
}

Result<std::string> readDocument(const fs::path& directory, std::string_view name) {
  const fs::path path = directory / name;
  Result<std::optional<std::string>> bytes = platform::readWholeFile(path);
  if (!bytes.ok()) return bytes.error();
  if (!*bytes) return Error{"Cannot read " + path.string() + ": No such file or directory"};
  return std::move(**bytes);
}

std::string numberText(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// What the engines rely on beyond the format: an idle animation, frames in every animation, a
// blink range that is a range, and a canvas that can be allocated.
Status checkAnimations(const AnimationSpec& spec) {
  const auto problem = [](std::string text) {
    return Error{std::string(kAnimationsFile) + ": " + std::move(text)};
  };
  if (!spec.states.contains("idle")) return problem("no \"idle\" animation in states");
  for (const auto& [name, animation] : spec.states) {
    if (animation.frames.empty()) return problem("the \"" + name + "\" animation has no frames");
  }
  if (spec.timers.blinkMinSeconds > spec.timers.blinkMaxSeconds) {
    return problem("blinkMinSeconds (" + numberText(spec.timers.blinkMinSeconds) +
                   ") is greater than blinkMaxSeconds (" + numberText(spec.timers.blinkMaxSeconds) +
                   ")");
  }
  if (spec.canvasSize < 1 || spec.canvasSize > kMaxCanvasSize) {
    return problem("canvasSize " + std::to_string(spec.canvasSize) + " is outside 1 to " +
                   std::to_string(kMaxCanvasSize));
  }
  return success();
}

}  // namespace

BreedPreset LoadedSpecs::breed(std::string_view id) const {
  for (const BreedPreset& preset : breeds) {
    if (preset.id == id) return preset;
  }
  if (!breeds.empty()) return breeds.front();
  return BreedPreset{};
}

SpecSearchRoots SpecSearchRoots::ofThisProcess() {
  SpecSearchRoots roots;
  roots.environmentDirectory = environmentSpecDirectory();
  std::error_code error;
  roots.workingDirectory = fs::current_path(error);
  roots.executableDirectory = runningExecutableDirectory();
  if (roots.executableDirectory) {
    roots.resourceDirectory =
        (*roots.executableDirectory / TAILWICK_RESOURCES_FROM_BINDIR).lexically_normal();
  }
  roots.sourceDirectory = TAILWICK_SPEC_SOURCE_DIR;
  return roots;
}

std::vector<fs::path> SpecLoader::candidateDirectories(const SpecSearchRoots& roots) {
  std::vector<fs::path> candidates;
  if (roots.environmentDirectory) candidates.push_back(*roots.environmentDirectory);
  if (roots.resourceDirectory) candidates.push_back(*roots.resourceDirectory / "spec");

  std::vector<fs::path> searchRoots = {roots.workingDirectory};
  if (roots.executableDirectory) searchRoots.push_back(*roots.executableDirectory);
  searchRoots.push_back(roots.sourceDirectory);
  for (fs::path root : searchRoots) {
    if (root.empty()) continue;
    for (int level = 0; level <= kAncestorsSearched; ++level) {
      candidates.push_back(root / "shared" / "spec");
      root = root.parent_path();
    }
  }
  return candidates;
}

Result<fs::path> SpecLoader::locateSpecDirectory(const SpecSearchRoots& roots) {
  for (const fs::path& candidate : candidateDirectories(roots)) {
    if (holdsBreedsDocument(candidate)) return candidate;
  }
  return Error{std::string(specError::kDirectoryNotFound)};
}

Result<fs::path> SpecLoader::locateSpecDirectory() {
  return locateSpecDirectory(SpecSearchRoots::ofThisProcess());
}

Result<LoadedSpecs> SpecLoader::load(const std::optional<fs::path>& directory) {
  fs::path folder;
  if (directory) {
    folder = *directory;
  } else {
    Result<fs::path> located = locateSpecDirectory();
    if (!located.ok()) return located.error();
    folder = std::move(*located);
  }

  // Every document is read before any is decoded, so a missing file is reported before a bad one.
  Result<std::string> breedsBytes = readDocument(folder, kBreedsFile);
  if (!breedsBytes.ok()) return breedsBytes.error();
  Result<std::string> animationsBytes = readDocument(folder, kAnimationsFile);
  if (!animationsBytes.ok()) return animationsBytes.error();
  Result<std::string> spritesBytes = readDocument(folder, kSpritesFile);
  if (!spritesBytes.ok()) return spritesBytes.error();

  const auto named = [](std::string_view name, const Error& error) {
    return Error{std::string(name) + ": " + error.description};
  };
  Result<BreedsCatalog> catalog = decodeBreedsCatalog(*breedsBytes);
  if (!catalog.ok()) return named(kBreedsFile, catalog.error());
  Result<AnimationSpec> animations = decodeAnimationSpec(*animationsBytes);
  if (!animations.ok()) return named(kAnimationsFile, animations.error());
  Result<SpriteBank> sprites = decodeSpriteBank(*spritesBytes);
  if (!sprites.ok()) return named(kSpritesFile, sprites.error());

  if (catalog->breeds.empty()) return named(kBreedsFile, Error{"the breed list is empty"});
  if (Status usable = checkAnimations(*animations); !usable.ok()) return usable.error();

  return LoadedSpecs{std::move(catalog->breeds), std::move(*animations), std::move(*sprites)};
}

}  // namespace tailwick
