// Build-time tool: the pet's icon, drawn by our own renderer, in every hicolor size, and the
// desktop entry that menus start the pet from.
//   tailwick-desktop-files SPEC_DIR OUT_DIR
// writes OUT_DIR/icons/hicolor/<N>x<N>/apps/tailwick.png and OUT_DIR/applications/tailwick.desktop.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/desktop_entry.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/profile/dog_profile.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "tailwick/render/rgba_image.h"

namespace {

using namespace tailwick;

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// The dog is drawn this large once and scaled down for each size, with this much room (a share of
// the side) left around it.
constexpr std::int64_t kMasterPixels = 1024;
// Taken off both sides, so the dog's longer side fills 92% of the icon: 117.76 pixels of 128.
constexpr double kMargin = 0.04;

// Returns the exit code, so main can report a problem and stop in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "tailwick-desktop-files: %s\n", message.c_str());
  return 1;
}

}  // namespace

// Stops with exit code 1 at the first failure; icons already written stay in the output folder.
int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: tailwick-desktop-files SPEC_DIR OUT_DIR");
  const std::filesystem::path out = argv[2];
  Result<LoadedSpecs> specs = SpecLoader::load(std::filesystem::path(argv[1]));
  if (!specs.ok()) return fail(specs.description());

  const ChibiDogRenderer renderer;
  const BreedPreset breed = DogProfile{}.resolvedBreed(*specs);
  RenderedDog master = renderer.renderRGBA(breed, {}, PetPose{}, kMasterPixels);
  // The picture's real side comes from the renderer and is used for all indexing below, instead of
  // assuming it equals the size asked for.
  const int side = static_cast<int>(ChibiDogRenderer::bufferSide(kMasterPixels));

  // The dog's bounds in the master picture, so the icon is all dog.
  int left = side, top = side, right = -1, bottom = -1;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Any pixel that is not fully transparent counts, so soft edges stay inside the bounds.
      if (master.rgba[(static_cast<std::size_t>(y) * side + x) * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // `right` keeps its starting -1 only if no pixel was visible; going on would give the scale a
  // meaningless extent.
  if (right < 0) return fail("the renderer drew nothing");

  // Cairo's native words from the renderer's premultiplied RGBA.
  std::vector<std::uint32_t> words(static_cast<std::size_t>(side) * side);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint8_t* p = master.rgba.data() + i * 4;
    // Cairo's ARGB32 is a 32-bit word with alpha in the top byte, then red, green and blue.
    // Building it with shifts gives the right word on any byte order.
    words[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 |
               std::uint32_t{p[2]};
  }
  // The surface uses the memory of `words` without copying it, so the vector must neither be
  // resized nor go away before the surface is destroyed.
  cairo_surface_t* source = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(words.data()), CAIRO_FORMAT_ARGB32, side, side, side * 4);

  for (const int size : kIconSizes) {
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(icon);
    // The longer side sets the scale for both directions, so the dog keeps its proportions. The
    // bounds are inclusive, hence the + 1.
    const double extent = std::max(right - left + 1, bottom - top + 1);
    const double scale = size * (1 - 2 * kMargin) / extent;
    // Cairo applies the last transform to the drawing first: the centre of the dog's bounds moves
    // to the origin, is scaled there, and then lands in the middle of the icon. Bounds of 100 to
    // 299 have their centre at (100 + 299 + 1) / 2 = 200.
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(left + right + 1) / 2.0, -(top + bottom + 1) / 2.0);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached them.
    cairo_surface_flush(icon);

    // The colours stay premultiplied from renderer to icon, and the image says so for the PNG
    // writer.
    RGBAImage image{size, size, AlphaMode::premultiplied,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const unsigned char* data = cairo_image_surface_get_data(icon);
    const int stride = cairo_image_surface_get_stride(icon);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        std::uint32_t word;
        // Rows are stepped by Cairo's own stride, which may be wider than size * 4. Copying the
        // bytes avoids reading them through a pointer of another type.
        std::memcpy(&word, data + y * stride + x * 4, 4);
        std::uint8_t* p = image.bytes.data() + (static_cast<std::size_t>(y) * size + x) * 4;
        p[0] = word >> 16 & 0xFF;
        p[1] = word >> 8 & 0xFF;
        p[2] = word & 0xFF;
        p[3] = word >> 24;
      }
    }
    cairo_surface_destroy(icon);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = out / "icons" / "hicolor" / name / "apps";
    if (Status made = platform::createDirectories(folder); !made.ok()) {
      return fail(made.description());
    }
    if (Status written = writePNG(image, folder / "tailwick.png"); !written.ok()) {
      return fail(written.description());
    }
  }
  // Released only after the loop, as each size is scaled from this one picture.
  cairo_surface_destroy(source);

  const std::string command[] = {"tailwick-pet", "run"};
  const std::filesystem::path applications = out / "applications";
  if (Status made = platform::createDirectories(applications); !made.ok()) {
    return fail(made.description());
  }
  if (Status written = platform::replaceFileAtomically(applications / "tailwick.desktop",
                                                       app::desktopEntryText(command, false));
      !written.ok()) {
    return fail(written.description());
  }
  return 0;
}
