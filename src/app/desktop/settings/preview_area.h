// The settings window's preview: the dog of the profile being edited, drawn by the pet's own
// renderer at the screen's pixels, in the mood picked in the list below it.
//
// On the GTK thread; the widgets belong to the window.
#pragma once

#include <gtk/gtk.h>

#include "settings/settings_preview.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {

class PreviewArea {
 public:
  // The preview's side in points.
  static constexpr int kSide = 192;

  explicit PreviewArea(const LoadedSpecs& specs);
  PreviewArea(const PreviewArea&) = delete;
  PreviewArea& operator=(const PreviewArea&) = delete;

  GtkWidget* widget() const { return box_; }
  // Draws `profile`'s dog at the next frame.
  void show(const DogProfile& profile);

 private:
  static gboolean onDraw(GtkWidget* area, cairo_t* cr, gpointer self);
  static void onMood(GtkComboBox* list, gpointer self);

  const LoadedSpecs& specs_;
  DogProfile profile_;
  PreviewMood mood_ = PreviewMood::idle;
  ChibiDogRenderer renderer_;
  RenderScratch scratch_;
  GtkWidget* box_ = nullptr;
  GtkWidget* area_ = nullptr;
};

}  // namespace tailwick::app
