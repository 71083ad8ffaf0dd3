// Turns the bytes a terminal sends into key presses and mouse events (SGR mouse reporting).
// Sequences may arrive split over several reads; the parser keeps the unfinished part. Other
// escape sequences (arrows, function keys, focus reports) are recognised and skipped.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tailwick::app {

struct KeyPress {
  char key;  // an ASCII byte: a letter, or a control character such as 0x03 for Ctrl-C
  bool operator==(const KeyPress&) const = default;
};

struct MouseEvent {
  enum class Kind { press, release, motion, scrollUp, scrollDown };
  Kind kind;
  int button;  // 0 left, 1 middle, 2 right; 3 when no button is held during motion
  int column;  // 0-based cell
  int row;
  bool operator==(const MouseEvent&) const = default;
};

using InputEvent = std::variant<KeyPress, MouseEvent>;

class TerminalInput {
 public:
  std::vector<InputEvent> feed(std::string_view bytes);

 private:
  std::string pending_;
};

}  // namespace tailwick::app
