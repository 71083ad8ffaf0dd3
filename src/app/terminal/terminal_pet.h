// The pet in a terminal: the dog drawn by the vector renderer in true-colour half blocks, its
// speech bubble above it, its name below and a status line at the bottom; the mouse tracks,
// pets, boops and drags it, and single keys act (p pet, f fetch, t typing burst, s stretch,
// w a cup of water, a acknowledge, q quit). Ctrl-Z stops it with the terminal given back; when
// it continues (`fg`) it takes the terminal again and draws the whole screen. Colours are 24-bit
// or from the 256-colour palette, as the terminal's COLORTERM says when the pet starts.
//
// One poll waits for the socket, the terminal, signals and the next frame; only the cells that
// changed are written. The terminal is given back as it was on every way out, and the socket
// removed (the runtime and session objects see to both).
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "runtime/event_manager.h"
#include "runtime/frame_picture.h"
#include "runtime/pet_runtime.h"
#include "runtime/process_signals.h"
#include "tailwick/platform/unique_fd.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "terminal/screen_buffer.h"
#include "terminal/terminal_scene.h"
#include "terminal/terminal_session.h"

namespace tailwick::app {

class TerminalPet {
 public:
  TerminalPet(EventManager& events, PetRuntime& runtime, TerminalSession& session,
              ProcessSignals& signals);
  ~TerminalPet();
  TerminalPet(const TerminalPet&) = delete;
  TerminalPet& operator=(const TerminalPet&) = delete;

  // Runs until q, Ctrl-C, a quit signal or requestQuit().
  void run();

  // May be called from any thread.
  void requestQuit();

  // Called on the pet's thread after each frame is drawn, with the frame's time.
  void afterEachFrame(std::function<void(Clock::time_point)> listener) {
    frameListener_ = std::move(listener);
  }

 private:
  struct Layout;
  struct PointerState;

  void readTerminal();
  void handleSignals();
  void stopUntilContinued();
  void takeTerminalAgain();
  void drawFrame(Clock::time_point now);
  void onKey(char key);
  void onMouse(const struct MouseEvent& event);
  DateTime wallNow() const;

  EventManager& events_;
  PetRuntime& runtime_;
  TerminalSession& session_;
  ProcessSignals& signals_;
  UniqueFd quitReadEnd_;
  UniqueFd quitWriteEnd_;
  std::unique_ptr<FDWatcher> terminalWatcher_;
  std::unique_ptr<FDWatcher> signalWatcher_;
  std::unique_ptr<FDWatcher> quitWatcher_;
  std::unique_ptr<Layout> layout_;
  std::unique_ptr<PointerState> pointer_;
  std::unique_ptr<class TerminalInput> input_;
  std::unique_ptr<class ScreenBuffer> shown_;
  std::unique_ptr<class ScreenBuffer> drawn_;  // the next picture; its cells are reused
  std::string bytes_;                          // the next frame's output, its memory reused
  RenderScratch dogScratch_;                   // the dog's pixels, drawn in the same memory
  std::function<void(Clock::time_point)> frameListener_;
  ColorDepth colorDepth_;
  std::optional<std::string> notice_;
  Clock::time_point noticeUntil_{};
  // What the pane shows: the frame's picture where the pane shows it, and the status line.
  struct ShownPicture {
    FramePicture frame;
    SceneLayout scene;
    std::string status;
    bool operator==(const ShownPicture&) const = default;
  };
  LastPicture<ShownPicture> lastPicture_;
  bool quit_ = false;
  bool redrawAll_ = true;
};

}  // namespace tailwick::app
