#include "tailwick/look/color_rgba.h"

#include <cstdio>

#include "tailwick/json/record_reader.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

std::optional<std::uint32_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

Result<std::uint8_t> readChannel(const Json& value, const std::string& path) {
  Result<std::int64_t> number = json::readInteger(value, path);
  if (!number.ok()) return number.error();
  if (*number < 0 || *number > 255) {
    return Error{"Parsed JSON number <" + std::to_string(*number) + "> for key \"" + path +
                 "\" does not fit in UInt8."};
  }
  return static_cast<std::uint8_t>(*number);
}

}  // namespace

std::optional<ColorRGBA> ColorRGBA::fromHex(std::string_view text) {
  std::string digits;
  for (char c : text::trimmed(text)) {
    if (c != '#') digits.push_back(c);
  }
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;

  std::string_view number = digits;
  const char sign = number.front();
  if (sign == '+' || sign == '-') number.remove_prefix(1);
  if (number.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : number) {
    const auto digit = hexDigit(c);
    if (!digit) return std::nullopt;
    value = value << 4 | *digit;
  }
  if (sign == '-' && value != 0) return std::nullopt;

  if (digits.size() == 6) {
    return ColorRGBA{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                     static_cast<std::uint8_t>(value), 255};
  }
  return ColorRGBA{static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::string ColorRGBA::hexString() const {
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", r, g, b, a);
  return buffer;
}

Result<ColorRGBA> readColorRGBA(const Json& value, const std::string& path) {
  json::RecordReader record(value, path);
  ColorRGBA color{
      .r = record.required("r", readChannel),
      .g = record.required("g", readChannel),
      .b = record.required("b", readChannel),
      .a = record.required("a", readChannel),
  };
  return record.finish(color);
}

Json toJson(const ColorRGBA& color) {
  return {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}};
}

}  // namespace tailwick
