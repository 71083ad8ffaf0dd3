// Takes over the terminal for the pet and gives it back exactly as it was: raw input without
// echo, the alternate screen, a hidden cursor and mouse reporting while the session lives; the
// saved settings and the normal screen afterwards, also when the process dies of a crash signal
// (through the emergency cleanup).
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

  // Writes all of `bytes` (retrying after interruptions and short writes).
  void write(std::string_view bytes) const;

 private:
  TerminalSession(int inputFd, int outputFd, const termios& saved);
  int inputFd_;
  int outputFd_;
  termios saved_;
};

}  // namespace tailwick::app
