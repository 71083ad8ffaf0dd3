// The colour value of the whole system: four 8-bit channels, alpha not premultiplied.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick {

struct ColorRGBA {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;  // 255 is opaque

  // Parses hex colour text: white space and line breaks around it are trimmed and every "#" is
  // removed; what is left must be six (RRGGBB, opaque) or eight (RRGGBBAA) characters of one
  // hexadecimal number, where a single leading "+" counts towards the length and "-" is allowed
  // only for zero. Nothing for any other text: "#FFF", "#FFFFFFF", "E8 92 42", "red".
  static std::optional<ColorRGBA> fromHex(std::string_view text);

  // "#" and eight upper-case hexadecimal digits, alpha included: "#2B211EFF".
  std::string hexString() const;

  bool operator==(const ColorRGBA&) const = default;
};

// The JSON form: an object with the integer members "r", "g", "b" and "a", each 0 to 255.
Result<ColorRGBA> readColorRGBA(const Json& value, const std::string& path);
Json toJson(const ColorRGBA& color);

}  // namespace tailwick

template <>
struct std::hash<tailwick::ColorRGBA> {
  std::size_t operator()(const tailwick::ColorRGBA& color) const noexcept {
    return (std::size_t{color.r} << 24) | (std::size_t{color.g} << 16) |
           (std::size_t{color.b} << 8) | std::size_t{color.a};
  }
};
