#include "tailwick/wellness/uuid.h"

namespace tailwick {
namespace {

constexpr std::size_t kTextLength = 36;
constexpr std::size_t kDashOffsets[] = {8, 13, 18, 23};
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Version 4 in the high nibble of byte 6; the RFC 4122 variant (binary 10) in the top of byte 8.
constexpr std::size_t kVersionByte = 6;
constexpr std::size_t kVariantByte = 8;

bool isDashOffset(std::size_t offset) {
  for (const std::size_t dash : kDashOffsets) {
    if (offset == dash) return true;
  }
  return false;
}

std::optional<std::uint8_t> hexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

}  // namespace

Uuid Uuid::random(std::mt19937_64& engine) {
  Bytes bytes{};
  for (std::size_t index = 0; index < bytes.size(); index += 8) {
    std::uint64_t bits = engine();
    for (std::size_t offset = 0; offset < 8; ++offset, bits >>= 8) {
      bytes[index + offset] = static_cast<std::uint8_t>(bits);
    }
  }
  bytes[kVersionByte] = static_cast<std::uint8_t>((bytes[kVersionByte] & 0x0F) | 0x40);
  bytes[kVariantByte] = static_cast<std::uint8_t>((bytes[kVariantByte] & 0x3F) | 0x80);
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  if (text.size() != kTextLength) return std::nullopt;
  Bytes bytes{};
  std::size_t nibble = 0;
  for (std::size_t offset = 0; offset < text.size(); ++offset) {
    if (isDashOffset(offset)) {
      if (text[offset] != '-') return std::nullopt;
      continue;
    }
    const std::optional<std::uint8_t> value = hexValue(text[offset]);
    if (!value) return std::nullopt;
    bytes[nibble / 2] =
        static_cast<std::uint8_t>(bytes[nibble / 2] | (*value << (nibble % 2 ? 0 : 4)));
    ++nibble;
  }
  return Uuid(bytes);
}

std::string Uuid::text() const {
  std::string text;
  text.reserve(kTextLength);
  for (std::size_t index = 0; index < bytes_.size(); ++index) {
    if (isDashOffset(text.size())) text += '-';
    text += kHexDigits[bytes_[index] >> 4];
    text += kHexDigits[bytes_[index] & 0x0F];
  }
  return text;
}

}  // namespace tailwick
