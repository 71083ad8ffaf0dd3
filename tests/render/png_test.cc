#include <gtest/gtest.h>

#include <random>

#include "deflate.h"
#include "support/temp_dir.h"
#include "tailwick/render/rgba_image.h"

namespace tailwick {
namespace {

using testing::TempDir;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Checksums, MatchTheStandardCheckValues) {
  EXPECT_EQ(render::crc32(bytesOf("123456789")), 0xCBF43926u);
  EXPECT_EQ(render::crc32(bytesOf("")), 0u);
  EXPECT_EQ(render::adler32(bytesOf("Wikipedia")), 0x11E60398u);
  EXPECT_EQ(render::adler32(bytesOf("")), 1u);
  // Long enough that the sums must be reduced on the way.
  const std::vector<std::uint8_t> ones(100000, 0xFF);
  EXPECT_EQ(render::adler32(ones), 0x149A302Cu);
}

RGBAImage patterned(std::int64_t width, std::int64_t height, AlphaMode alpha, unsigned seed) {
  RGBAImage image{width, height, alpha, {}};
  std::mt19937 random(seed);
  image.bytes.resize(static_cast<std::size_t>(width * height * 4));
  for (std::int64_t y = 0; y < height; ++y) {
    for (std::int64_t x = 0; x < width; ++x) {
      std::uint8_t* pixel = &image.bytes[static_cast<std::size_t>((x + y * width) * 4)];
      // Smooth runs, repeats and noise, so literals, short and long matches all occur.
      const bool noisy = (x / 7 + y / 5) % 3 == 0;
      pixel[0] = static_cast<std::uint8_t>(noisy ? random() : x * 3);
      pixel[1] = static_cast<std::uint8_t>(noisy ? random() : y * 5);
      pixel[2] = static_cast<std::uint8_t>((x ^ y) & 0xF0);
      pixel[3] = 255;
    }
  }
  return image;
}

TEST(EncodePNG, AnotherReaderGetsTheSamePixelsBack) {
  const TempDir folder;
  for (const auto& [width, height] : {std::pair{1, 1}, {3, 2}, {64, 64}, {301, 97}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const RGBAImage image = patterned(width, height, AlphaMode::straight, 7);
    const auto path = folder.path() / "image.png";
    ASSERT_TRUE(writePNG(image, path).ok());
    const Result<RGBAImage> read = readPNG(path);
    ASSERT_TRUE(read.ok()) << read.description();
    EXPECT_EQ(read->width, width);
    EXPECT_EQ(read->height, height);
    EXPECT_EQ(read->bytes, image.bytes);  // opaque, so premultiplied and straight agree
  }
}

TEST(EncodePNG, StoresPremultipliedImagesWithStraightAlpha) {
  const RGBAImage premultiplied{2, 1, AlphaMode::premultiplied, {128, 64, 0, 128, 0, 0, 0, 0}};
  const RGBAImage straight = premultiplied.straightened();
  EXPECT_EQ(straight.alpha, AlphaMode::straight);
  EXPECT_EQ(straight.bytes, (std::vector<std::uint8_t>{255, 128, 0, 128, 0, 0, 0, 0}));

  const TempDir folder;
  const auto path = folder.path() / "half.png";
  ASSERT_TRUE(writePNG(premultiplied, path).ok());
  const Result<RGBAImage> read = readPNG(path);
  ASSERT_TRUE(read.ok()) << read.description();
  // Read back premultiplied again: the same bytes, give or take the rounding of one division.
  ASSERT_EQ(read->bytes.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(read->bytes[i], premultiplied.bytes[i], 1) << "byte " << i;
  }
}

TEST(EncodePNG, CompressesRepeatedPixels) {
  RGBAImage image{256, 256, AlphaMode::straight, std::vector<std::uint8_t>(256 * 256 * 4, 0)};
  for (std::size_t at = 0; at < image.bytes.size(); at += 4) image.bytes[at] = 200;
  const Result<std::string> png = encodePNG(image);
  ASSERT_TRUE(png.ok());
  EXPECT_LT(png->size(), image.bytes.size() / 50);
  EXPECT_EQ(png->substr(1, 3), "PNG");
}

TEST(EncodePNG, RefusesImagesThatAreNotWhatTheySay) {
  const struct {
    const char* name;
    RGBAImage image;
    const char* description;
  } cases[] = {
      {"too few bytes",
       {2, 2, AlphaMode::straight, std::vector<std::uint8_t>(15)},
       "the image is not 2 x 2 RGBA pixels"},
      {"empty", {0, 0, AlphaMode::straight, {}}, "the image is not 0 x 0 RGBA pixels"},
      {"negative side", {-1, 4, AlphaMode::straight, {}}, "the image is not -1 x 4 RGBA pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<std::string> png = encodePNG(c.image);
    ASSERT_FALSE(png.ok());
    EXPECT_EQ(png.description(), c.description);
  }
}

TEST(WritePNG, ReportsAFolderThatIsNotThere) {
  const TempDir folder;
  const auto path = folder.path() / "missing" / "dog.png";
  const Status written = writePNG(patterned(2, 2, AlphaMode::straight, 1), path);
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(written.description().starts_with("Cannot write " + path.string() + ": "))
      << written.description();
}

TEST(ReadPNG, ReportsAFileThatIsNoPNG) {
  const TempDir folder;
  const auto path = folder.write("note.png", "not a picture");
  const Result<RGBAImage> read = readPNG(path);
  ASSERT_FALSE(read.ok());
  EXPECT_TRUE(read.description().starts_with("Cannot read PNG " + path.string() + ": "))
      << read.description();
}

}  // namespace
}  // namespace tailwick
