// Identifiers of reminders: 128-bit UUIDs, written as 36 characters of upper-case hexadecimal in
// groups of 8-4-4-4-12.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace tailwick {

class Uuid {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  constexpr Uuid() = default;
  constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

  // A random (version 4) UUID drawn from `engine`.
  static Uuid random(std::mt19937_64& engine);

  // Reads the 8-4-4-4-12 form in either case; nothing for any other text.
  static std::optional<Uuid> parse(std::string_view text);

  // The 8-4-4-4-12 form in upper case.
  std::string text() const;

  const Bytes& bytes() const { return bytes_; }

  auto operator<=>(const Uuid&) const = default;

 private:
  Bytes bytes_{};
};

}  // namespace tailwick
