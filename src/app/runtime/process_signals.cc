/*
 * Quit, resize and job-control handlers each write one byte naming their kind to a non-blocking
 * pipe, and drain() later turns the bytes into flags outside signal context. The handlers reach
 * the pipe through a file-wide descriptor, which install() publishes before it installs the first
 * handler. Crash signals bypass the pipe: their handler runs the cleanup from a global record that
 * the emergency setters filled beforehand, then raises the signal again.
 */
#include "process_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tailwick::app {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr char kQuitByte = 'q';
constexpr char kResizeByte = 'r';
constexpr char kStopByte = 's';
constexpr char kContinueByte = 'c';

// A handler receives no context pointer, so the descriptor is global; at -1 writeByte drops the
// signal.
std::atomic<int> pipeWriteEnd{-1};

// The emergency state lives in fixed storage: a signal handler can neither allocate nor lock.
struct EmergencyState {
  char socketPath[512] = {};
  std::atomic<bool> haveSocket{false};
  int terminalFd = -1;
  termios terminal{};
  char restoreBytes[256] = {};
  std::size_t restoreLength = 0;
  std::atomic<bool> haveTerminal{false};
};
EmergencyState state;

// Copies at most size - 1 bytes and ends them with a zero, so size must be at least 1.
void copyInto(char* buffer, std::size_t size, std::string_view text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

void writeByte(char byte) {
  const int fd = pipeWriteEnd.load();
  if (fd < 0) return;
  // The interrupted code may be about to read errno, which write() can change. With the pipe full,
  // the write fails at once instead of hanging the handler.
  const int savedErrno = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
  errno = savedErrno;
}

extern "C" void onQuitSignal(int) { writeByte(kQuitByte); }
extern "C" void onResizeSignal(int) { writeByte(kResizeByte); }
extern "C" void onStopSignal(int) { writeByte(kStopByte); }
extern "C" void onContinueSignal(int) { writeByte(kContinueByte); }

// The signal is blocked while its own handler runs, so the raised one takes effect when the
// handler returns.
extern "C" void onCrashSignal(int signal) {
  emergency::run();
  // The handler was installed to reset itself, so this ends the process the default way.
  ::raise(signal);
}

void installHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

Result<std::unique_ptr<ProcessSignals>> ProcessSignals::install() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Error{std::string("Cannot create a pipe: ") + std::strerror(errno)};
  }
  UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
  pipeWriteEnd.store(writeEnd.get());
  // SA_RESTART resumes restartable system calls that the handler interrupted, rather than failing
  // them with EINTR.
  for (int signal : kQuitSignals) installHandler(signal, onQuitSignal, SA_RESTART);
  installHandler(SIGWINCH, onResizeSignal, SA_RESTART);
  for (int signal : kCrashSignals) installHandler(signal, onCrashSignal, SA_RESETHAND);
  return std::unique_ptr<ProcessSignals>(
      new ProcessSignals(std::move(readEnd), std::move(writeEnd)));
}

ProcessSignals::ProcessSignals(UniqueFd readEnd, UniqueFd writeEnd)
    : readEnd_(std::move(readEnd)), writeEnd_(std::move(writeEnd)) {}

ProcessSignals::~ProcessSignals() {
  for (int signal : kQuitSignals) installHandler(signal, SIG_DFL, 0);
  installHandler(SIGWINCH, SIG_DFL, 0);
  for (int signal : kCrashSignals) installHandler(signal, SIG_DFL, 0);
  if (followsJobControl_) {
    installHandler(SIGTSTP, SIG_DFL, 0);
    installHandler(SIGCONT, SIG_DFL, 0);
  }
  // The members let go of the pipe only after this body, so a late handler finds -1, not a number
  // that may already be reused.
  pipeWriteEnd.store(-1);
}

void ProcessSignals::followJobControl() {
  installHandler(SIGTSTP, onStopSignal, SA_RESTART);
  installHandler(SIGCONT, onContinueSignal, SA_RESTART);
  followsJobControl_ = true;
}

void ProcessSignals::stopUntilContinued() {
  // The default action of SIGTSTP stops the process, but not one whose process group is
  // orphaned: the kernel drops it there, as nobody could continue it.
  struct sigaction stopDefault {};
  stopDefault.sa_handler = SIG_DFL;
  sigemptyset(&stopDefault.sa_mask);
  // Keeps the handler in place until now, so that after the stop SIGTSTP goes back to the pipe if
  // followJobControl() was called.
  struct sigaction previous {};
  ::sigaction(SIGTSTP, &stopDefault, &previous);
  // A blocked SIGTSTP would merely stay pending after raise(); unblocking it makes the stop happen
  // inside that call.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t previousMask;
  ::pthread_sigmask(SIG_UNBLOCK, &stop, &previousMask);
  ::raise(SIGTSTP);
  ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  ::sigaction(SIGTSTP, &previous, nullptr);
}

ProcessSignals::Arrived ProcessSignals::drain() {
  Arrived arrived;
  char bytes[64];
  for (;;) {
    const ssize_t count = ::read(readEnd_.get(), bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    // Zero means the pipe is closed; a negative count is normally EAGAIN, an empty pipe.
    if (count <= 0) break;
    for (ssize_t index = 0; index < count; ++index) {
      // Repeats collapse: the bytes "rrq" give resized and quit, each once.
      arrived.quit |= bytes[index] == kQuitByte;
      arrived.resized |= bytes[index] == kResizeByte;
      arrived.stopRequested |= bytes[index] == kStopByte;
      arrived.continued |= bytes[index] == kContinueByte;
    }
  }
  return arrived;
}

namespace emergency {

void setSocketPath(std::string_view path) {
  // The flag is down while the buffer changes, so a crash in mid-copy skips the half-written path.
  state.haveSocket.store(false);
  copyInto(state.socketPath, sizeof state.socketPath, path);
  state.haveSocket.store(true);
}

void clearSocketPath() { state.haveSocket.store(false); }

void setTerminalRestore(int fd, const termios& saved, std::string_view bytes) {
  state.haveTerminal.store(false);
  state.terminalFd = fd;
  state.terminal = saved;
  copyInto(state.restoreBytes, sizeof state.restoreBytes, bytes);
  // The same cap as in copyInto: 300 bytes give 255, the number actually copied.
  state.restoreLength = std::min(bytes.size(), sizeof state.restoreBytes - 1);
  state.haveTerminal.store(true);
}

void clearTerminalRestore() { state.haveTerminal.store(false); }

void run() {
  // The exchange lets each cleanup step run once per registration, even if run() is entered again.
  // The bytes go out before the saved settings return, and TCSAFLUSH waits for that output and
  // discards unread input.
  if (state.haveTerminal.exchange(false)) {
    [[maybe_unused]] const ssize_t ignored =
        ::write(state.terminalFd, state.restoreBytes, state.restoreLength);
    ::tcsetattr(state.terminalFd, TCSAFLUSH, &state.terminal);
  }
  if (state.haveSocket.exchange(false)) ::unlink(state.socketPath);
}

}  // namespace emergency
}  // namespace tailwick::app
