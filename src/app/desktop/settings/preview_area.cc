/*
 * Puts a drawing area above a mood list and repaints the dog when the profile or the mood changes.
 * show() and onMood() only store the new value and queue a redraw; onDraw() later renders from
 * what is stored, so several changes before a frame cost one rendering. Both signal handlers get
 * this object as a raw pointer, so it must outlive the signals of its widgets.
 */
#include "preview_area.h"

#include <string>

#include "desktop/window_picture.h"

namespace tailwick::app {
namespace {

// The gap between the picture and the mood list, in pixels.
constexpr int kMoodGap = 6;

}  // namespace

PreviewArea::PreviewArea(const LoadedSpecs& specs) : specs_(specs) {
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, kMoodGap);
  area_ = gtk_drawing_area_new();
  gtk_widget_set_size_request(area_, kSide, kSide);
  g_signal_connect(area_, "draw", G_CALLBACK(onDraw), this);
  GtkWidget* moods = gtk_combo_box_text_new();
  for (const PreviewMoodRow& row : kPreviewMoods) {
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(moods), std::string(row.label).c_str());
  }
  // Chosen before "changed" is connected, so this first selection does not reach onMood() and
  // mood_ keeps its initial value.
  gtk_combo_box_set_active(GTK_COMBO_BOX(moods), 0);
  gtk_widget_set_tooltip_text(moods, "See the dog in another mood");
  g_signal_connect(moods, "changed", G_CALLBACK(onMood), this);
  gtk_box_pack_start(GTK_BOX(box_), area_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box_), moods, FALSE, FALSE, 0);
}

void PreviewArea::show(const DogProfile& profile) {
  profile_ = profile;
  gtk_widget_queue_draw(area_);
}

gboolean PreviewArea::onDraw(GtkWidget* area, cairo_t* cr, gpointer data) {
  auto* self = static_cast<PreviewArea*>(data);
  const int scale = gtk_widget_get_scale_factor(area);
  const int side = kSide * scale;
  const PreviewLook look = previewLook(self->profile_, self->specs_);
  const RenderedDog& dog =
      self->renderer_.renderRGBA(self->scratch_, look.breed, look.paletteOverrides,
                                 previewPose(self->profile_, self->mood_), side);
  // The surface takes its side from bufferSide(), not from the side requested. The scale below
  // brings it back to kSide points: a buffer of 384 pixels is drawn at 192 / 384 = 0.5.
  const int drawn = static_cast<int>(ChibiDogRenderer::bufferSide(side));
  CairoSurface picture = dogPicture(dog, drawn);
  if (!picture) return FALSE;
  CairoSaved saved(cr);
  cairo_scale(cr, static_cast<double>(kSide) / drawn, static_cast<double>(kSide) / drawn);
  cairo_set_source_surface(cr, picture.get(), 0, 0);
  cairo_paint(cr);
  return FALSE;
}

void PreviewArea::onMood(GtkComboBox* list, gpointer data) {
  auto* self = static_cast<PreviewArea*>(data);
  const int index = gtk_combo_box_get_active(list);
  // GTK gives -1 when no row is active. The rows were appended in the order of kPreviewMoods, so a
  // row's number is also its index there.
  if (index < 0 || index >= static_cast<int>(std::size(kPreviewMoods))) return;
  self->mood_ = kPreviewMoods[index].mood;
  gtk_widget_queue_draw(self->area_);
}

}  // namespace tailwick::app
