// The PNG file of an RGBAImage: signature, IHDR, one IDAT and IEND.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "deflate.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/render/rgba_image.h"

namespace tailwick {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRGBA = 6;
constexpr std::int64_t kMaxSide = std::numeric_limits<std::int32_t>::max();

// Row filters of the format; each row is stored with the one that leaves the smallest sum of
// magnitudes, the usual cheap guess at what compresses best.
enum Filter : std::uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

std::uint8_t paethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  if (pb <= pc) return static_cast<std::uint8_t>(b);
  return static_cast<std::uint8_t>(c);
}

void filterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above,
               std::size_t length, std::uint8_t* out) {
  constexpr std::size_t kPixel = 4;
  for (std::size_t i = 0; i < length; ++i) {
    const int a = i >= kPixel ? row[i - kPixel] : 0;
    const int b = above ? above[i] : 0;
    const int c = (above && i >= kPixel) ? above[i - kPixel] : 0;
    int predicted = 0;
    switch (filter) {
      case none:
        predicted = 0;
        break;
      case sub:
        predicted = a;
        break;
      case up:
        predicted = b;
        break;
      case average:
        predicted = (a + b) / 2;
        break;
      case paeth:
        predicted = paethPredictor(a, b, c);
        break;
    }
    out[i] = static_cast<std::uint8_t>(row[i] - predicted);
  }
}

std::uint64_t filterCost(const std::uint8_t* filtered, std::size_t length) {
  std::uint64_t cost = 0;
  // Each byte counts as the magnitude of the signed difference it stands for.
  for (std::size_t i = 0; i < length; ++i)
    cost += std::min(filtered[i], std::uint8_t(256 - filtered[i]));
  return cost;
}

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void appendChunk(std::string& out, const char (&type)[5], const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out.append(data);
  const auto* checked = reinterpret_cast<const std::uint8_t*>(out.data() + typeAt);
  putBigEndian(out, render::crc32({checked, 4 + data.size()}));
}

}  // namespace

Result<std::string> encodePNG(const RGBAImage& image) {
  if (!image.wellFormed() || image.width > kMaxSide || image.height > kMaxSide) {
    return Error{"the image is not " + std::to_string(image.width) + " x " +
                 std::to_string(image.height) + " RGBA pixels"};
  }
  const RGBAImage straight = image.straightened();
  const auto width = static_cast<std::size_t>(straight.width);
  const auto height = static_cast<std::size_t>(straight.height);
  const std::size_t rowBytes = width * 4;

  std::vector<std::uint8_t> filtered((rowBytes + 1) * height);
  std::vector<std::uint8_t> trial(rowBytes);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = straight.bytes.data() + y * rowBytes;
    const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
    std::uint8_t* out = filtered.data() + y * (rowBytes + 1);
    std::uint64_t bestCost = std::numeric_limits<std::uint64_t>::max();
    for (Filter filter : {none, sub, up, average, paeth}) {
      filterRow(filter, row, above, rowBytes, trial.data());
      const std::uint64_t cost = filterCost(trial.data(), rowBytes);
      if (cost < bestCost) {
        bestCost = cost;
        out[0] = filter;
        std::copy(trial.begin(), trial.end(), out + 1);
      }
    }
  }

  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header += static_cast<char>(kBitDepth);
  header += static_cast<char>(kColourTypeRGBA);
  header.append(3, '\0');  // deflate, adaptive filtering, no interlace

  std::string compressed;
  render::appendZlibStream(filtered, compressed);

  std::string png(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", compressed);
  appendChunk(png, "IEND", {});
  return png;
}

Status writePNG(const RGBAImage& image, const std::filesystem::path& path) {
  Result<std::string> png = encodePNG(image);
  if (!png.ok()) return png.error();
  return platform::replaceFileAtomically(path, *png);
}

}  // namespace tailwick
