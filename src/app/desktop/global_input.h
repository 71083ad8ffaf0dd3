// Key presses and clicks anywhere on an X11 display (XWayland included), for the dog's typing
// reaction and its start at clicks elsewhere.
//
// A connection of its own to the display selects XInput 2 raw key and button presses on the root
// window, which the server reports whichever window has the focus. Of a key press only two things
// are passed on: that a key went down, and which hand typed it (from the key's place on the
// keyboard, looked up once per key code when the connection opens). The key itself is never
// stored, logged or sent anywhere; key repeats and releases are ignored. Of a button press, the
// pointer's position on the screen is passed on; wheel "buttons" are not clicks.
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
  };

  // Opens `displayName` and starts listening. Fails with the reason when the display cannot be
  // opened or lacks XInput 2.2.
  static Result<std::unique_ptr<GlobalInput>> open(EventManager& events,
                                                   const std::string& displayName,
                                                   Handlers handlers);
  ~GlobalInput();
  GlobalInput(const GlobalInput&) = delete;
  GlobalInput& operator=(const GlobalInput&) = delete;

 private:
  GlobalInput(Display* display, int opcode, Handlers handlers);
  void readEvents();
  void learnKeyboard();

  Display* display_;
  int opcode_;
  Handlers handlers_;
  // The hand of each key code; the only thing known about a key.
  std::array<std::optional<Hand>, 256> hands_{};
  std::unique_ptr<FDWatcher> watcher_;
};

}  // namespace tailwick::app
