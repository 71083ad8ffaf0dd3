// Which hand types a key, from the key's place on the keyboard: the left half of the standard
// layout is the left paw's, the right half the right paw's. Only the place counts, never what the
// key types, so the answer is the same under every layout.
//
// The place comes from the key's XKB name ("AC01" is the first key of the home row, "LFSH" the
// left shift), or, where the display has no key names, from the Linux (evdev) key code that X
// key codes are built on.
#pragma once

#include <optional>
#include <string_view>

namespace tailwick::app {

enum class Hand { left, right };

// The engine's hand number: 0 left, 1 right.
inline int handNumber(Hand hand) { return hand == Hand::left ? 0 : 1; }

// The hand for an XKB key name; nothing for the space bar and for names of no fixed side.
std::optional<Hand> handOfKeyName(std::string_view name);

// The XKB name of the key with X key code `keycode` under the evdev key codes (the Linux key code
// plus 8); empty for a code not on a standard keyboard.
std::string_view evdevKeyName(int keycode);

}  // namespace tailwick::app
