#include "terminal_input.h"

#include <charconv>
#include <optional>

namespace tailwick::app {
namespace {

constexpr char kEscape = '\x1b';
// An unfinished sequence longer than this is garbage, not a sequence still arriving.
constexpr std::size_t kLongestSequence = 64;

// The SGR mouse bits.
constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kButtonMask = 3;

struct Parsed {
  std::size_t length = 0;  // 0: the sequence is not complete yet
  std::optional<InputEvent> event;
};

// "ESC [ < b ; x ; y M|m", with `text` starting after "ESC [ <".
Parsed parseSgrMouse(std::string_view text) {
  const std::size_t end = text.find_first_not_of("0123456789;");
  if (end == std::string_view::npos) return {};
  const Parsed skipped{end + 1, std::nullopt};
  if (text[end] != 'M' && text[end] != 'm') return skipped;

  int numbers[3] = {0, 0, 0};
  const char* at = text.data();
  const char* const stop = text.data() + end;
  for (int index = 0; index < 3; ++index) {
    const auto [next, error] = std::from_chars(at, stop, numbers[index]);
    if (error != std::errc()) return skipped;
    at = next;
    if (index < 2) {
      if (at == stop || *at != ';') return skipped;
      ++at;
    }
  }
  if (at != stop) return skipped;

  const int code = numbers[0];
  MouseEvent event{MouseEvent::Kind::press, code & kButtonMask, numbers[1] - 1, numbers[2] - 1};
  if (code & kWheelBit) {
    event.kind = (code & 1) ? MouseEvent::Kind::scrollDown : MouseEvent::Kind::scrollUp;
  } else if (code & kMotionBit) {
    event.kind = MouseEvent::Kind::motion;
  } else if (text[end] == 'm') {
    event.kind = MouseEvent::Kind::release;
  }
  return {end + 1, event};
}

// One escape sequence at the start of `text` (which starts with ESC).
Parsed parseEscape(std::string_view text) {
  if (text.size() < 2) return {};
  if (text[1] == '[' || text[1] == 'O') {
    if (text.size() >= 3 && text[1] == '[' && text[2] == '<') {
      Parsed mouse = parseSgrMouse(text.substr(3));
      if (mouse.length > 0) mouse.length += 3;
      return mouse;
    }
    // A control sequence ends at its first byte in 0x40-0x7E.
    for (std::size_t at = 2; at < text.size(); ++at) {
      const unsigned char c = static_cast<unsigned char>(text[at]);
      if (c >= 0x40 && c <= 0x7e) return {at + 1, std::nullopt};
    }
    return {};
  }
  // Alt plus a key: the key alone.
  return {2, KeyPress{text[1]}};
}

}  // namespace

std::vector<InputEvent> TerminalInput::feed(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<InputEvent> events;
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    if (rest.front() != kEscape) {
      const unsigned char c = static_cast<unsigned char>(rest.front());
      if (c < 0x80) events.push_back(KeyPress{rest.front()});
      ++at;
      continue;
    }
    const Parsed parsed = parseEscape(rest);
    if (parsed.length == 0) {
      // Still arriving, unless it has grown too long to be a sequence: then it is dropped whole.
      if (rest.size() > kLongestSequence) at = pending_.size();
      break;
    }
    if (parsed.event) events.push_back(*parsed.event);
    at += parsed.length;
  }
  pending_.erase(0, at);
  return events;
}

}  // namespace tailwick::app
