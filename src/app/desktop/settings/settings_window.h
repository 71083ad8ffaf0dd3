// The settings window: every profile field on its page under its label, the dog's preview beside
// them redrawn as each control changes, and a banner when the profile file does not read. Edits
// are saved to profile.json a moment after the last one (and when the window closes), which a
// running pet picks up as it does any change of the file; a change made elsewhere while the
// window is open is shown in it.
//
// On the GTK thread. The window is destroyed with this object, or by the user closing it.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <memory>
#include <vector>

#include "desktop/cairo_handles.h"
#include "desktop/settings/agents_table.h"
#include "desktop/settings/field_control.h"
#include "desktop/settings/preview_area.h"
#include "desktop/sound_player.h"
#include "settings/settings_editor.h"

namespace tailwick::app {

class SettingsWindow {
 public:
  // The window belongs to `application`, which ends when the user closes it.
  SettingsWindow(GtkApplication* application, const LoadedSpecs& specs,
                 std::filesystem::path profilePath);
  ~SettingsWindow();
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  // Brings the window to the front, while it is open.
  void present() {
    if (window_) gtk_window_present(GTK_WINDOW(window_));
  }

 private:
  // Builds the page's rows (and their controls) into its holder, once.
  void buildPage(std::size_t index);
  GtkWidget* page(SettingsPage page);
  static void onPageShown(GObject* stack, GParamSpec*, gpointer self);
  // A row of `label` and `control`; the label's mnemonic moves the keyboard to `target`.
  void addRow(GtkWidget* grid, int row, const std::string& label, GtkWidget* control,
              GtkWidget* target);
  void onEdit(const SettingsField& field, const ControlValue& value);
  // Shows the editor's profile in every control and the preview, and its problem in the banner.
  void showProfile();
  void say(const std::string& text);
  void armSave();
  static gboolean onSaveDue(gpointer self);
  static void onFileChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self);
  static void onStartFromDefaults(GtkButton*, gpointer self);
  static void onResetAppearance(GtkButton*, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  // Stops every callback into this object (timer, file monitor, page switch) and saves what
  // waits, before the widgets go.
  void detach();

  const LoadedSpecs& specs_;
  SettingsEditor editor_;
  std::vector<GObjectPtr<GdkPixbuf>> thumbnails_;
  std::vector<GdkPixbuf*> pictures_;  // the thumbnails, in the breeds' order
  std::vector<std::unique_ptr<FieldControl>> controls_;
  std::unique_ptr<PreviewArea> preview_;
  std::unique_ptr<AgentsTable> agents_;
  SoundPlayer sounds_;
  GObjectPtr<GFileMonitor> monitor_;
  std::array<GtkWidget*, std::size(kSettingsPages)> pageHolders_{};
  std::array<bool, std::size(kSettingsPages)> pageBuilt_{};
  GtkWidget* window_ = nullptr;
  GtkWidget* stack_ = nullptr;
  GtkWidget* banner_ = nullptr;
  GtkWidget* bannerText_ = nullptr;
  GtkWidget* said_ = nullptr;
  guint saveTimer_ = 0;
};

}  // namespace tailwick::app
