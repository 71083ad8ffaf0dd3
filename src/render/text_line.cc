#include "text_line.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>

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

}  // namespace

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
