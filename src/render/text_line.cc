#include "text_line.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tailwick::render {
namespace {

// The card's font names and what fontconfig is asked for: Helvetica Neue, then Helvetica (whose
// metric twin Nimbus Sans comes with the URW base-35 fonts), then the default sans-serif.
struct FontMapping {
  std::string_view name;
  const char* families;
  PangoWeight weight;
};

constexpr const char* kHelveticaFamilies = "Helvetica Neue,Helvetica,sans-serif";
constexpr FontMapping kFonts[] = {
    {"HelveticaNeue", kHelveticaFamilies, PANGO_WEIGHT_NORMAL},
    {"HelveticaNeue-Bold", kHelveticaFamilies, PANGO_WEIGHT_BOLD},
};
constexpr FontMapping kFallbackFont{"", "sans-serif", PANGO_WEIGHT_NORMAL};

const FontMapping& fontFor(std::string_view name) {
  for (const FontMapping& font : kFonts) {
    if (font.name == name) return font;
  }
  return kFallbackFont;
}

// Text replaced where it is not valid UTF-8, as pango takes only valid text.
std::string validText(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

constexpr std::string_view kEllipsis = "\u2026";
// A size that fits is searched for in steps of this share at most, after a first guess from the
// width at the full size; a width is close to proportional to the size.
constexpr double kShrinkStep = 0.97;
constexpr int kMaxShrinkSteps = 64;

// The byte offsets after which valid `text` may be cut without splitting a character as a reader
// sees it (a letter with its accents, an emoji sequence), in increasing order.
std::vector<std::size_t> cutPoints(const std::string& text) {
  const glong characters = g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size()));
  std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
  pango_get_log_attrs(text.c_str(), static_cast<int>(text.size()), -1, pango_language_get_default(),
                      attributes.data(), static_cast<int>(attributes.size()));
  std::vector<std::size_t> cuts;
  const char* at = text.c_str();
  for (std::size_t index = 1; index < attributes.size(); ++index) {
    at = g_utf8_next_char(at);
    if (attributes[index].is_cursor_position)
      cuts.push_back(static_cast<std::size_t>(at - text.c_str()));
  }
  return cuts;
}

// The first `length` bytes of `text` without the blanks they end in, then the ellipsis.
std::string cutWithEllipsis(const std::string& text, std::size_t length) {
  std::string cut = text.substr(0, length);
  while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.pop_back();
  return cut + std::string(kEllipsis);
}

}  // namespace

FittedLine fitLine(Canvas& canvas, std::string_view text, std::string_view fontName, double size,
                   double minSize, double maxWidth) {
  const auto width = [&](std::string_view line, double at) {
    return TextLine(canvas, line, fontName, at).width();
  };
  double wide = width(text, size);
  if (wide <= maxWidth) return {std::string(text), size};

  double smaller = std::max(minSize, wide > 0 ? size * maxWidth / wide : minSize);
  for (int step = 0; step < kMaxShrinkSteps && smaller < size; ++step) {
    wide = width(text, smaller);
    if (wide <= maxWidth) return {std::string(text), smaller};
    if (smaller <= minSize) break;
    smaller = std::max(minSize, smaller * kShrinkStep);
  }

  // The most whole characters that fit before the ellipsis, found by halving.
  const std::string valid = validText(text);
  const std::vector<std::size_t> cuts = cutPoints(valid);
  std::string best(kEllipsis);
  std::size_t low = 0;
  std::size_t high = cuts.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    std::string candidate = cutWithEllipsis(valid, cuts[middle]);
    if (width(candidate, minSize) <= maxWidth) {
      best = std::move(candidate);
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return {best, minSize};
}

TextLine::TextLine(Canvas& canvas, std::string_view text, std::string_view fontName, double size)
    : canvas_(canvas) {
  if (!canvas_.ok() || !std::isfinite(size) || size <= 0) return;
  layout_ = pango_cairo_create_layout(canvas_.cairo_);
  // Outlines unhinted and positions unrounded, so the line's width and shape do not depend on the
  // size of the pixels it lands on.
  PangoContext* context = pango_layout_get_context(layout_);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);

  const FontMapping& font = fontFor(fontName);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family_static(description, font.families);
  pango_font_description_set_weight(description, font.weight);
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  pango_layout_set_font_description(layout_, description);
  pango_font_description_free(description);

  pango_layout_set_single_paragraph_mode(layout_, TRUE);
  const std::string valid = validText(text);
  pango_layout_set_text(layout_, valid.c_str(), static_cast<int>(valid.size()));
}

TextLine::~TextLine() {
  if (layout_) g_object_unref(layout_);
}

double TextLine::width() const {
  if (!layout_) return 0;
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

int TextLine::unknownGlyphs() const {
  return layout_ ? pango_layout_get_unknown_glyphs_count(layout_) : 0;
}

std::string TextLine::firstFontFamily() const {
  if (!layout_) return {};
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0);
  if (!line || !line->runs) return {};
  const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
  if (!run->item || !run->item->analysis.font) return {};
  PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
  const char* family = pango_font_description_get_family(description);
  std::string result = family ? family : "";
  pango_font_description_free(description);
  return result;
}

void TextLine::draw(Point baselineStart, const PlatformColor& color) {
  if (!layout_ || canvas_.degenerate_ || !std::isfinite(baselineStart.x) ||
      !std::isfinite(baselineStart.y)) {
    return;
  }
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout_)) / PANGO_SCALE;
  canvas_.setColor(color);
  cairo_new_path(canvas_.cairo_);
  cairo_move_to(canvas_.cairo_, baselineStart.x, baselineStart.y - baseline);
  // The layout was made for the transform of its making; a later transform needs it refreshed.
  pango_cairo_update_layout(canvas_.cairo_, layout_);
  pango_cairo_show_layout(canvas_.cairo_, layout_);
}

}  // namespace tailwick::render
