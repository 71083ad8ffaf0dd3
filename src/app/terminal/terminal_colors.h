// How the terminal pet writes colours: 24-bit when the terminal says it takes them (COLORTERM is
// "truecolor" or "24bit"), else as the nearest entries of the xterm 256-colour palette, which
// nearly every terminal shows. The choice is made once, when the pet starts.
#pragma once

#include <string>

#include "screen_buffer.h"

namespace tailwick::app {

// The depth for a terminal whose COLORTERM is `colorterm` (nullptr when it is not set).
ColorDepth colorDepthFor(const char* colorterm);

// What `tailwick-pet status` says of it: "24-bit (COLORTERM=truecolor)" or
// "256 (set COLORTERM=truecolor for 24-bit)".
std::string colorDepthDescription(const char* colorterm);

// The palette entry nearest to `color` (by distance in RGB) among the 6x6x6 colour cube (16-231)
// and the 24 greys (232-255); the first 16 are left out, as themes change them.
int nearestPaletteIndex(RGB color);

}  // namespace tailwick::app
