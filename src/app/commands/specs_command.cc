#include "specs_command.h"

#include <ostream>

#include "option_parser.h"
#include "tailwick/pet/pet_state.h"
#include "tailwick/pet/spec_loader.h"

namespace tailwick::app {

int runSpecs(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const std::optional<std::string> specDir = options.value("--spec-dir");
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());

  std::filesystem::path directory;
  if (specDir) {
    directory = *specDir;
  } else {
    Result<std::filesystem::path> located = SpecLoader::locateSpecDirectory();
    if (!located.ok()) return fail(streams, located.description());
    directory = std::move(*located);
  }
  Result<LoadedSpecs> specs = SpecLoader::load(directory);
  if (!specs.ok()) return fail(streams, specs.description());

  streams.out << "Spec documents: " << directory.string() << '\n';
  streams.out << "Breeds:";
  for (const BreedPreset& breed : specs->breeds) streams.out << ' ' << breed.id;
  std::size_t animated = 0;
  for (PetState state : kAllPetStates)
    animated += specs->animations.states.contains(std::string(rawValue(state)));
  streams.out << "\nAnimated states: " << animated << " of " << kPetStateCount << '\n';
  return 0;
}

}  // namespace tailwick::app
