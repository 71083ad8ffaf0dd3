// One run of this pet's tailwick-cli (install-hooks, uninstall-hooks) that the loop does not wait
// for: started without a shell, its output and error stream read together, and `finished`
// called on the loop's thread once it has ended, with its status and what it said.
//
// The run belongs to whoever holds the CLIRun: destroying it before the command ends stops the
// reading (the command itself goes on), and `finished` is then never called. `finished` may
// destroy the CLIRun that called it.
//
// On the thread of GLib's default main context.
#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/cairo_handles.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

struct CLIOutcome {
  bool succeeded = false;  // ended with status 0
  // The command's output and error stream, trimmed; or, when it could not be read to the end,
  // why not.
  std::string said;
};

class CLIRun {
 public:
  using Finished = std::function<void(const CLIOutcome&)>;

  // Starts `cli` with `arguments`. Fails with GLib's description when it cannot be started
  // (for example "Failed to execute child process “…” (No such file or directory)").
  static Result<std::unique_ptr<CLIRun>> start(const std::filesystem::path& cli,
                                               const std::vector<std::string>& arguments,
                                               Finished finished);
  ~CLIRun();
  CLIRun(const CLIRun&) = delete;
  CLIRun& operator=(const CLIRun&) = delete;

 private:
  explicit CLIRun(GObjectPtr<GCancellable> cancellable);
  GObjectPtr<GCancellable> cancellable_;
};

}  // namespace tailwick::app
