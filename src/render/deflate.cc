#include "deflate.h"

#include <array>
#include <vector>

namespace tailwick::render {
namespace {

// Match lengths and distances of the deflate format: the base value of each code and how many
// extra bits follow it.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Matching: how far back to look, how long a match may be, and how many earlier places with the
// same three bytes are tried before settling.
constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr int kChainLimit = 48;
constexpr int kHashBits = 15;

constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
constexpr std::uint32_t kAdlerModulus = 65521;

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}

  // `count` bits of `value`, least significant first (extra bits and block headers).
  void bits(std::uint32_t value, int count) {
    buffer_ |= std::uint64_t{value} << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<char>(buffer_ & 0xFF));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }

  // A Huffman code, which the format stores most significant bit first.
  void code(std::uint32_t value, int length) {
    std::uint32_t reversed = 0;
    for (int bit = 0; bit < length; ++bit) reversed |= ((value >> bit) & 1u) << (length - 1 - bit);
    bits(reversed, length);
  }

  void flush() {
    if (filled_ > 0) out_.push_back(static_cast<char>(buffer_ & 0xFF));
    buffer_ = 0;
    filled_ = 0;
  }

 private:
  std::string& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code of a symbol 0 to 287.
void writeSymbol(BitWriter& writer, int symbol) {
  if (symbol < 144) {
    writer.code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    writer.code(0x190 + (symbol - 144), 9);
  } else if (symbol < 280) {
    writer.code(symbol - 256, 7);
  } else {
    writer.code(0xC0 + (symbol - 280), 8);
  }
}

void writeMatch(BitWriter& writer, std::size_t length, std::size_t distance) {
  int lengthCode = 28;
  while (kLengthBase[lengthCode] > length) --lengthCode;
  writeSymbol(writer, 257 + lengthCode);
  writer.bits(static_cast<std::uint32_t>(length - kLengthBase[lengthCode]),
              kLengthExtra[lengthCode]);
  int distanceCode = 29;
  while (kDistanceBase[distanceCode] > distance) --distanceCode;
  writer.code(distanceCode, 5);
  writer.bits(static_cast<std::uint32_t>(distance - kDistanceBase[distanceCode]),
              kDistanceExtra[distanceCode]);
}

std::uint32_t hashAt(std::span<const std::uint8_t> data, std::size_t at) {
  const std::uint32_t key = (std::uint32_t{data[at]} << 16) | (std::uint32_t{data[at + 1]} << 8) |
                            std::uint32_t{data[at + 2]};
  return (key * 2654435761u) >> (32 - kHashBits);
}

void deflateFixed(std::span<const std::uint8_t> data, std::string& out) {
  BitWriter writer(out);
  writer.bits(1, 1);  // the last block
  writer.bits(1, 2);  // fixed Huffman codes

  constexpr std::size_t kNone = SIZE_MAX;
  std::vector<std::size_t> head(std::size_t{1} << kHashBits, kNone);
  std::vector<std::size_t> previous(kWindow, kNone);
  const auto insert = [&](std::size_t at) {
    if (at + kMinMatch > data.size()) return;
    const std::uint32_t hash = hashAt(data, at);
    previous[at % kWindow] = head[hash];
    head[hash] = at;
  };

  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t bestLength = 0;
    std::size_t bestDistance = 0;
    if (at + kMinMatch <= data.size()) {
      const std::size_t limit = std::min(kMaxMatch, data.size() - at);
      std::size_t candidate = head[hashAt(data, at)];
      for (int tries = 0; candidate != kNone && tries < kChainLimit; ++tries) {
        if (at - candidate > kWindow - 1) break;
        std::size_t length = 0;
        while (length < limit && data[candidate + length] == data[at + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - candidate;
          if (length == limit) break;
        }
        const std::size_t earlier = previous[candidate % kWindow];
        if (earlier == kNone || earlier >= candidate) break;
        candidate = earlier;
      }
    }
    if (bestLength >= kMinMatch) {
      writeMatch(writer, bestLength, bestDistance);
      for (std::size_t step = 0; step < bestLength; ++step) insert(at + step);
      at += bestLength;
    } else {
      writeSymbol(writer, data[at]);
      insert(at);
      ++at;
    }
  }
  writeSymbol(writer, 256);  // end of block
  writer.flush();
}

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

}  // namespace

std::uint32_t adler32(std::span<const std::uint8_t> data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the reduction.
  constexpr std::size_t kRun = 5552;
  for (std::size_t start = 0; start < data.size(); start += kRun) {
    const std::size_t end = std::min(data.size(), start + kRun);
    for (std::size_t i = start; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= kAdlerModulus;
    b %= kAdlerModulus;
  }
  return (b << 16) | a;
}

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
  crc = ~crc;
  for (std::uint8_t byte : data) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void appendZlibStream(std::span<const std::uint8_t> data, std::string& out) {
  out.append(reinterpret_cast<const char*>(kZlibHeader), sizeof kZlibHeader);
  deflateFixed(data, out);
  const std::uint32_t check = adler32(data);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(check >> shift));
}

}  // namespace tailwick::render
