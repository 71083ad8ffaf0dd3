// The signals the pet host answers. Requests to quit (SIGTERM, SIGINT, SIGHUP) and terminal
// resizes (SIGWINCH) are turned into bytes on a pipe that the event loop watches, so they are
// handled between frames like any other event. Crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) first run the emergency cleanup registered below, then end the process as they would
// have; the cleanup uses only calls that are safe inside a signal handler. A host that gives the
// terminal back while stopped also answers SIGTSTP and SIGCONT through the pipe
// (followJobControl).
//
// One ProcessSignals may exist at a time, on the thread that runs the loop.
#pragma once

#include <termios.h>

#include <memory>
#include <string_view>

#include "tailwick/platform/result.h"
#include "tailwick/platform/unique_fd.h"

namespace tailwick::app {

class ProcessSignals {
 public:
  static Result<std::unique_ptr<ProcessSignals>> install();
  ~ProcessSignals();  // puts the previous handlers back
  ProcessSignals(const ProcessSignals&) = delete;
  ProcessSignals& operator=(const ProcessSignals&) = delete;

  // Readable when a signal has arrived.
  int fd() const { return readEnd_.get(); }

  // From now on a request to stop (SIGTSTP, as from `kill -TSTP`) and the continuation after a
  // stop (SIGCONT) come through the pipe too, instead of stopping the process at once.
  void followJobControl();

  // Stops the process as a terminal's suspend key would, and returns once it is continued (at
  // once when no shell could continue it: its process group is orphaned).
  void stopUntilContinued();

  struct Arrived {
    bool quit = false;
    bool resized = false;
    bool stopRequested = false;
    bool continued = false;
  };
  // Empties the pipe and tells what it held.
  Arrived drain();

 private:
  ProcessSignals(UniqueFd readEnd, UniqueFd writeEnd);
  UniqueFd readEnd_;
  UniqueFd writeEnd_;
  bool followsJobControl_ = false;
};

// What a crash leaves tidy. Each setter replaces the previous value; the strings are copied into
// fixed buffers (longer ones are cut).
namespace emergency {
void setSocketPath(std::string_view path);
void clearSocketPath();
void setTerminalRestore(int fd, const termios& saved, std::string_view bytes);
void clearTerminalRestore();
// Runs the cleanup now: restores the terminal and removes the socket file.
void run();
}  // namespace emergency

}  // namespace tailwick::app
