// A private home for one test: HOME and XDG_DATA_HOME point into a temporary folder, so the real
// binary never touches the user's files, and a stand-in pet can listen on the socket there.
#pragma once

#include <memory>
#include <string>

#include "support/cli_runner.h"
#include "support/socket_listener.h"
#include "support/temp_dir.h"

namespace tailwick::testing {

class PetSandbox {
 public:
  PetSandbox();

  const TempDir& root() const { return root_; }
  std::filesystem::path home() const { return root_.path() / "home"; }
  std::string socketPath() const;

  // The variables that send the binary to this sandbox.
  Environment environment() const;

  // Starts listening where the pet would; stops when the returned object goes away.
  std::unique_ptr<SocketListener> startPet() const;

  // Runs tailwick-cli inside the sandbox.
  CliRun run(const std::vector<std::string>& arguments, const CliInput& input = {}) const;

 private:
  TempDir root_;
};

}  // namespace tailwick::testing
