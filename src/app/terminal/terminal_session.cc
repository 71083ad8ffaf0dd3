/*
 * Switches a terminal between its saved settings and the raw, full-screen mode the pet needs. The
 * settings read at opening are the base for both directions, so entering and leaving can be
 * repeated. While the mode is on, the emergency cleanup holds what it needs to undo it.
 */
#include "terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/process_signals.h"

namespace tailwick::app {
namespace {

// Alternate screen, hidden cursor, every mouse motion reported in SGR form, cleared screen.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[?1003h\x1b[?1006h\x1b[0m\x1b[2J";
// The reverse, in reverse order.
constexpr std::string_view kLeave = "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?25h\x1b[?1049l";

}  // namespace

Result<std::unique_ptr<TerminalSession>> TerminalSession::open(int inputFd, int outputFd) {
  if (!::isatty(inputFd)) return Error{"standard input is not a terminal"};
  termios saved{};
  if (::tcgetattr(inputFd, &saved) != 0) {
    return Error{std::string("Cannot read the terminal's settings: ") + std::strerror(errno)};
  }
  // If entering fails, the session is destroyed with `entered_` still false, so nothing is undone.
  std::unique_ptr<TerminalSession> session(new TerminalSession(inputFd, outputFd, saved));
  if (Status entered = session->enter(); !entered.ok()) return entered.error();
  return session;
}

TerminalSession::TerminalSession(int inputFd, int outputFd, const termios& saved)
    : inputFd_(inputFd), outputFd_(outputFd), saved_(saved) {}

TerminalSession::~TerminalSession() { leave(); }

Status TerminalSession::enter() {
  // Starts from the saved settings, not the current ones, so entering again gives the same result
  // whatever changed meanwhile.
  termios raw = saved_;
  // Bytes as they are typed, nothing echoed, Ctrl-C and Ctrl-Z as bytes; output processing stays.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | BRKINT | INPCK | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  // With both at 0, a read returns at once, even when nothing has been typed.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  int result;
  do {
    result = ::tcsetattr(inputFd_, TCSAFLUSH, &raw);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    return Error{std::string("Cannot set up the terminal: ") + std::strerror(errno)};
  }
  entered_ = true;
  // Registered before the screen changes, so a crash during the write below is covered.
  emergency::setTerminalRestore(outputFd_, saved_, kLeave);
  write(kEnter);
  return success();
}

// A second call does nothing, so the destructor may follow an explicit leave.
void TerminalSession::leave() {
  if (!entered_) return;
  entered_ = false;
  emergency::clearTerminalRestore();
  write(kLeave);
  ::tcsetattr(inputFd_, TCSAFLUSH, &saved_);
}

TerminalSession::Size TerminalSession::size() const {
  winsize window{};
  // An unknown size, or one of zero columns, counts as 80 by 24.
  if (::ioctl(outputFd_, TIOCGWINSZ, &window) != 0 || window.ws_col == 0) return {80, 24};
  return {window.ws_col, window.ws_row};
}

void TerminalSession::write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = ::write(outputFd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    // After a short write, the loop goes on with the bytes not yet taken.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace tailwick::app
