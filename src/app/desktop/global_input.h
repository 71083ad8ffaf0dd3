// Key presses and clicks anywhere on an X11 display (XWayland included), for the dog's typing
// reaction and its start at clicks elsewhere, and that the pointer moved.
//
// A connection of its own to the display selects XInput 2 raw key and button presses on the root
// window, which the server reports whichever window has the focus. Of a key press only two things
// are passed on: that a key went down, and which hand typed it (from the key's place on the
// keyboard, looked up once per key code when the connection opens). The key itself is never
// stored, logged or sent anywhere; key repeats and releases are ignored. Of a button press, the
// pointer's position on the screen is passed on; wheel "buttons" are not clicks. Of pointer
// motion, only that it happened: once told, raw motion is no longer listened to (a moving mouse
// sends hundreds a second) until watchPointer asks for the next.
//
// Single-threaded, on the EventManager's thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/desktop_geometry.h"
#include "desktop/key_hands.h"
#include "runtime/event_manager.h"
#include "tailwick/platform/result.h"

typedef struct _XDisplay Display;

namespace tailwick::app {

class GlobalInput {
 public:
  struct Handlers {
    std::function<void(std::optional<Hand>)> keyPressed;
    std::function<void(Point rootPosition)> buttonPressed;
    // The pointer moved (by its device: a program warping it is not told of), at most once per
    // watchPointer.
    std::function<void()> pointerMoved;
  };

  // Opens `displayName` and starts listening. Fails with the reason when the display cannot be
  // opened or lacks XInput 2.2.
  static Result<std::unique_ptr<GlobalInput>> open(EventManager& events,
                                                   const std::string& displayName,
                                                   Handlers handlers);
  ~GlobalInput();
  GlobalInput(const GlobalInput&) = delete;
  GlobalInput& operator=(const GlobalInput&) = delete;

  // Listens for the pointer's next motion, when not listening already (listening starts at
  // open). The request goes out at once, but the server may take it only after requests made
  // since on other connections: motion in between may go untold.
  void watchPointer();

 private:
  GlobalInput(Display* display, int opcode, Handlers handlers);
  void readEvents();
  void learnKeyboard();
  void selectEvents();

  Display* display_;
  int opcode_;
  Handlers handlers_;
  // The hand of each key code; the only thing known about a key.
  std::array<std::optional<Hand>, 256> hands_{};
  bool watchingPointer_ = false;
  std::unique_ptr<FDWatcher> watcher_;
};

}  // namespace tailwick::app
