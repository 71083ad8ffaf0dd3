// Takes over the terminal for the pet and gives it back exactly as it was: raw input without
// echo, the alternate screen, a hidden cursor and mouse reporting while the session lives; the
// saved settings and the normal screen afterwards, also when the process dies of a crash signal
// (through the emergency cleanup). While the pet is stopped (Ctrl-Z) the terminal is given back
// the same way and taken over again when it continues.
#pragma once

#include <termios.h>

#include <memory>
#include <string_view>

#include "tailwick/platform/result.h"

namespace tailwick::app {

class TerminalSession {
 public:
  // `inputFd` must be a terminal. Fails with "standard input is not a terminal" or the system's
  // reason.
  static Result<std::unique_ptr<TerminalSession>> open(int inputFd, int outputFd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  struct Size {
    int columns = 0;
    int rows = 0;
  };
  Size size() const;

  int inputFd() const { return inputFd_; }

  // Gives the terminal back as on exit (the saved settings, the normal screen, the cursor shown,
  // colours reset), until enter().
  void leave();
  // Takes the terminal over again: after leave(), or to set it up anew when something else may
  // have changed it while the pet was stopped. Fails with "Cannot set up the terminal: " and the
  // system's reason.
  Status enter();

  // Writes all of `bytes` (retrying after interruptions and short writes).
  void write(std::string_view bytes) const;

 private:
  TerminalSession(int inputFd, int outputFd, const termios& saved);
  int inputFd_;
  int outputFd_;
  termios saved_;
  bool entered_ = false;
};

}  // namespace tailwick::app
