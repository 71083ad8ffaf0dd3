// The renderers' platform image: a small value holding width, height and RGBA bytes.
//
// Four bytes per pixel in the order red, green, blue, alpha, rows from top to bottom without gaps.
// Whether the colour channels carry premultiplied or straight alpha is the producer's choice and is
// recorded in `alpha`: the pixel compositor makes straight images, the vector renderer
// premultiplied ones. A plain value; copies share nothing and may go to any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tailwick/platform/result.h"

namespace tailwick {

enum class AlphaMode { straight, premultiplied };

struct RGBAImage {
  std::int64_t width = 0;
  std::int64_t height = 0;
  AlphaMode alpha = AlphaMode::straight;
  std::vector<std::uint8_t> bytes;  // width * height * 4

  // Whether `bytes` holds exactly width * height * 4 bytes for positive sides.
  bool wellFormed() const;

  // The same pixels with straight alpha (a copy; a straight image is returned unchanged). A pixel
  // with alpha 0 becomes all zero.
  RGBAImage straightened() const;

  bool operator==(const RGBAImage&) const = default;
};

// The image as a PNG file: 8-bit RGBA, straight alpha as PNG requires (a premultiplied image is
// converted), deflate-compressed. Fails with "the image is not width x height RGBA pixels" for an
// image that is not well formed or whose sides do not fit a PNG.
Result<std::string> encodePNG(const RGBAImage& image);

// Encodes the image and replaces the file at `path` with it atomically; fails with the encoder's
// text or "Cannot write <path>: <reason>".
Status writePNG(const RGBAImage& image, const std::filesystem::path& path);

// Reads any PNG file (through the drawing library's reader) as a premultiplied image. Fails with
// "Cannot read PNG <path>: <reason>".
Result<RGBAImage> readPNG(const std::filesystem::path& path);

}  // namespace tailwick
