#include "support/pet_sandbox.h"

namespace tailwick::testing {

PetSandbox::PetSandbox() {
  std::filesystem::create_directories(home());
  std::filesystem::create_directories(root_.path() / "data" / "Tailwick");
}

std::string PetSandbox::socketPath() const {
  return (root_.path() / "data" / "Tailwick" / "tailwick.sock").string();
}

Environment PetSandbox::environment() const {
  return {{"HOME", home().string()}, {"XDG_DATA_HOME", (root_.path() / "data").string()}};
}

std::unique_ptr<SocketListener> PetSandbox::startPet() const {
  return std::make_unique<SocketListener>(socketPath());
}

CliRun PetSandbox::run(const std::vector<std::string>& arguments, const CliInput& input) const {
  return runCli(arguments, input, environment());
}

}  // namespace tailwick::testing
