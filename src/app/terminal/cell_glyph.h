// The character a terminal cell shows: the UTF-8 bytes of one user-perceived character. The
// bytes are kept inside the glyph when they are few, as they nearly always are (a letter, a
// box-drawing piece, a half block), so a screen of cells is one block of memory that is copied
// and compared without a call; a longer character (a combined emoji) gets memory of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tailwick::app {

class Glyph {
 public:
  // A blank.
  Glyph() : Glyph(" ") {}
  Glyph(std::string_view bytes) { assign(bytes); }
  Glyph(const char* bytes) : Glyph(std::string_view(bytes)) {}

  Glyph(const Glyph& other) {
    if (other.isLong()) {
      assign(*other.longBytes());
    } else {
      std::memcpy(data_, other.data_, sizeof data_);
    }
  }
  Glyph(Glyph&& other) noexcept { takeFrom(other); }
  Glyph& operator=(const Glyph& other) {
    if (!isLong() && !other.isLong()) {
      std::memcpy(data_, other.data_, sizeof data_);
    } else if (this != &other) {
      Glyph copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  Glyph& operator=(Glyph&& other) noexcept {
    if (this != &other) {
      release();
      takeFrom(other);
    }
    return *this;
  }
  ~Glyph() { release(); }

  std::string_view view() const {
    return isLong() ? std::string_view(*longBytes()) : std::string_view(data_, size());
  }
  operator std::string_view() const { return view(); }

  bool operator==(const Glyph& other) const {
    if (isLong() && other.isLong()) return *longBytes() == *other.longBytes();
    // Short bytes are followed by zeros, and a long glyph's size never matches a short one's.
    return std::memcmp(data_, other.data_, sizeof data_) == 0;
  }
  bool operator==(std::string_view bytes) const { return view() == bytes; }
  bool operator==(const char* bytes) const { return view() == bytes; }

 private:
  // The bytes, then zeros, then their count in the last byte; or, for a long glyph, a pointer
  // to its bytes and kLong in the last byte.
  static constexpr std::size_t kStorage = 16;
  static constexpr std::size_t kShortBytes = kStorage - 1;
  static constexpr unsigned char kLong = 0xff;

  std::size_t size() const { return static_cast<unsigned char>(data_[kShortBytes]); }
  bool isLong() const { return size() == kLong; }

  const std::string* longBytes() const {
    const std::string* bytes = nullptr;
    std::memcpy(&bytes, data_, sizeof bytes);
    return bytes;
  }

  void assign(std::string_view bytes) {
    std::memset(data_, 0, sizeof data_);
    if (bytes.size() <= kShortBytes) {
      std::memcpy(data_, bytes.data(), bytes.size());
      data_[kShortBytes] = static_cast<char>(bytes.size());
      return;
    }
    const std::string* owned = new std::string(bytes);
    std::memcpy(data_, &owned, sizeof owned);
    data_[kShortBytes] = static_cast<char>(kLong);
  }

  // Leaves `other` empty; its long bytes, if any, now belong to this glyph.
  void takeFrom(Glyph& other) {
    std::memcpy(data_, other.data_, sizeof data_);
    std::memset(other.data_, 0, sizeof other.data_);
  }

  void release() {
    if (isLong()) delete longBytes();
    std::memset(data_, 0, sizeof data_);
  }

  char data_[kStorage];
};

}  // namespace tailwick::app
