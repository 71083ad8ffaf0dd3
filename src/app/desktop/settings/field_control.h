// One field's control in the settings window, made from its row of the settings table: an entry,
// a switch, a list, a spin button, a slider, or a colour button with its hex text (to type or
// paste, taken on Enter or on leaving it) and a "Breed colours" button beside it. show() sets it
// from a profile without reporting that back as an edit; what the user changes goes to the
// `changed` callback.
//
// On the GTK thread. The widget belongs to the container it is put in; the control must outlive
// it (the window keeps both and destroys the widgets first).
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <span>
#include <vector>

#include "settings/settings_values.h"

namespace tailwick::app {

class FieldControl {
 public:
  using Changed = std::function<void(const SettingsField&, const ControlValue&)>;

  // `breeds` fills the breed list (each with `thumbnails` beside its name when given, in the same
  // order).
  FieldControl(const SettingsField& field, std::span<const BreedPreset> breeds,
               std::span<GdkPixbuf* const> thumbnails, Changed changed);
  FieldControl(const FieldControl&) = delete;
  FieldControl& operator=(const FieldControl&) = delete;

  const SettingsField& field() const { return field_; }
  GtkWidget* widget() const { return box_; }
  // Shows the profile's value; a colour field left to the breed shows `breedColour`.
  void show(const DogProfile& profile, const ColorRGBA& breedColour);
  void setSensitive(bool sensitive) { gtk_widget_set_sensitive(box_, sensitive); }
  void focus() { gtk_widget_grab_focus(input_); }
  // Where the keyboard goes for this field: the input, or a colour's text.
  GtkWidget* input() const { return hex_ ? hex_ : input_; }

 private:
  void build(std::span<GdkPixbuf* const> thumbnails);
  void fillChoices(std::string_view current);
  void report(const ControlValue& value);
  static void onEntry(GtkEditable*, gpointer self);
  static void onSwitch(GObject*, GParamSpec*, gpointer self);
  static void onCombo(GtkComboBox*, gpointer self);
  static void onNumber(GtkWidget*, gpointer self);
  static void onColour(GtkColorButton*, gpointer self);
  static void onBreedColour(GtkButton*, gpointer self);
  static void onHexTyped(GtkEntry*, gpointer self);
  static gboolean onHexLeft(GtkWidget*, GdkEvent*, gpointer self);

  const SettingsField& field_;
  Changed changed_;
  GtkWidget* box_ = nullptr;
  GtkWidget* input_ = nullptr;
  GtkWidget* hex_ = nullptr;       // a colour's text
  std::string shownHex_;           // ... as show() last set it
  GtkListStore* store_ = nullptr;  // the list's rows; owned by the list
  std::span<const BreedPreset> breeds_;
  std::vector<GdkPixbuf*> thumbnails_;  // owned by the window
  std::vector<Choice> choices_;
  bool showing_ = false;  // set while show() changes the widgets
};

// Colour text as the profile stores it: "#RRGGBB" when opaque, else "#RRGGBBAA".
std::string hexOf(const GdkRGBA& colour);

}  // namespace tailwick::app
