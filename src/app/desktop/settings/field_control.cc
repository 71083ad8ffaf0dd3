/*
 * Makes the widgets for one settings field and carries its value both ways. build creates the
 * input for the field's kind and connects its signals; show writes a profile's value into the
 * widgets; the signal handlers turn what the user did into a ControlValue and hand it to report.
 * GTK sends many of the same signals when the program changes a widget, so show raises showing_
 * meanwhile and report then stays silent.
 */
#include "field_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tailwick::app {
namespace {

// Widths of the controls, in pixels.
constexpr int kEntryCharacters = 24;
constexpr int kSliderWidth = 220;
constexpr int kHexCharacters = 10;
constexpr int kThumbnailColumn = 1;
constexpr int kLabelColumn = 0;
// The gap between a colour button and its "Breed colours" button.
constexpr int kColourGap = 6;
constexpr const char* kBreedColourLabel = "Breed colours";

std::uint8_t channel(double fraction) {
  // Clamped first, so that the cast cannot wrap, then rounded to nearest: 0.5 gives 127.5 and so
  // 128. Rounding also lets a byte survive the trip through gdkColour and back, where cutting off
  // could lose one.
  return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

GdkRGBA gdkColour(const ColorRGBA& colour) {
  return {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, colour.a / 255.0};
}

}  // namespace

std::string hexOf(const GdkRGBA& colour) {
  // Room for the longest form, "#RRGGBBAA": nine characters and the terminating zero.
  char text[10];
  const std::uint8_t alpha = channel(colour.alpha);
  // Judged after rounding: an alpha of 0.999 becomes 255 and is written without an alpha part.
  if (alpha == 255) {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(colour.red), channel(colour.green),
                  channel(colour.blue));
  } else {
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(colour.red),
                  channel(colour.green), channel(colour.blue), alpha);
  }
  return text;
}

// The field is kept by reference and the breeds as a span, so both must outlive the control. The
// signals connected in build carry `this`, so the control must also stay at its address while its
// widgets live.
FieldControl::FieldControl(const SettingsField& field, std::span<const BreedPreset> breeds,
                           std::span<GdkPixbuf* const> thumbnails, Changed changed)
    : field_(field), changed_(std::move(changed)), breeds_(breeds) {
  build(thumbnails);
}

void FieldControl::build(std::span<GdkPixbuf* const> thumbnails) {
  box_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kColourGap);
  switch (field_.kind) {
    case ControlKind::text:
      input_ = gtk_entry_new();
      gtk_entry_set_width_chars(GTK_ENTRY(input_), kEntryCharacters);
      g_signal_connect(input_, "changed", G_CALLBACK(onEntry), this);
      break;
    case ControlKind::toggle:
      input_ = gtk_switch_new();
      gtk_widget_set_valign(input_, GTK_ALIGN_CENTER);
      g_signal_connect(input_, "notify::active", G_CALLBACK(onSwitch), this);
      break;
    case ControlKind::choice: {
      // The column types stand in the order of kLabelColumn (0) and kThumbnailColumn (1).
      store_ = gtk_list_store_new(2, G_TYPE_STRING, GDK_TYPE_PIXBUF);
      input_ = gtk_combo_box_new_with_model(GTK_TREE_MODEL(store_));
      g_object_unref(store_);  // the list keeps it
      // Without this branch thumbnails_ stays empty, and fillChoices then stores a null picture
      // that no renderer shows.
      if (field_.choices == ChoiceSource::breeds && !thumbnails.empty()) {
        thumbnails_.assign(thumbnails.begin(), thumbnails.end());
        GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
        gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(input_), picture, FALSE);
        gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(input_), picture, "pixbuf", kThumbnailColumn);
      }
      GtkCellRenderer* text = gtk_cell_renderer_text_new();
      gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(input_), text, TRUE);
      gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(input_), text, "text", kLabelColumn);
      g_signal_connect(input_, "changed", G_CALLBACK(onCombo), this);
      break;
    }
    case ControlKind::whole: {
      const ControlRange range = controlRange(field_);
      input_ = gtk_spin_button_new_with_range(range.minimum, range.maximum, range.step);
      gtk_spin_button_set_digits(GTK_SPIN_BUTTON(input_), 0);
      g_signal_connect(input_, "value-changed", G_CALLBACK(onNumber), this);
      break;
    }
    case ControlKind::fraction: {
      const ControlRange range = controlRange(field_);
      input_ = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, range.minimum, range.maximum,
                                        range.step);
      // A step of 0.05 gets two decimals, a step of 0.1 or more gets one. GTK rounds the slider's
      // value to the digits it displays, so a step finer than 0.01 would be lost.
      gtk_scale_set_digits(GTK_SCALE(input_), range.step < 0.1 ? 2 : 1);
      gtk_scale_set_value_pos(GTK_SCALE(input_), GTK_POS_RIGHT);
      gtk_widget_set_size_request(input_, kSliderWidth, -1);
      g_signal_connect(input_, "value-changed", G_CALLBACK(onNumber), this);
      break;
    }
    case ControlKind::colour: {
      input_ = gtk_color_button_new();
      gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(input_), TRUE);
      gtk_color_button_set_title(GTK_COLOR_BUTTON(input_), std::string(field_.label).c_str());
      // GTK sends "color-set" only when the user picks a colour, not when show sets one.
      g_signal_connect(input_, "color-set", G_CALLBACK(onColour), this);
      hex_ = gtk_entry_new();
      gtk_entry_set_width_chars(GTK_ENTRY(hex_), kHexCharacters);
      // There is no "changed" handler here, unlike the text field's, so a half-typed colour is not
      // reported at each key.
      g_signal_connect(hex_, "activate", G_CALLBACK(onHexTyped), this);
      g_signal_connect(hex_, "focus-out-event", G_CALLBACK(onHexLeft), this);
      GtkWidget* reset = gtk_button_new_with_label(kBreedColourLabel);
      g_signal_connect(reset, "clicked", G_CALLBACK(onBreedColour), this);
      gtk_box_pack_start(GTK_BOX(box_), input_, FALSE, FALSE, 0);
      gtk_box_pack_start(GTK_BOX(box_), hex_, FALSE, FALSE, 0);
      gtk_box_pack_start(GTK_BOX(box_), reset, FALSE, FALSE, 0);
      // The three widgets are already packed; going on to the common line below would pack input_
      // a second time.
      return;
    }
  }
  gtk_box_pack_start(GTK_BOX(box_), input_, FALSE, FALSE, 0);
}

// Rebuilds the list so that row i of the store is choices_[i]; show and onCombo both rely on that
// match. It is called from show, with showing_ set, so the signals that clearing the rows may
// bring are not reported as edits.
void FieldControl::fillChoices(std::string_view current) {
  choices_ = choicesFor(field_, breeds_, current);
  gtk_list_store_clear(store_);
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    GtkTreeIter row;
    gtk_list_store_append(store_, &row);
    // Pictures go by position: with 12 thumbnails, rows 0 to 11 have one and a thirteenth choice
    // has none.
    GdkPixbuf* thumbnail = i < thumbnails_.size() ? thumbnails_[i] : nullptr;
    // The store copies the label and takes its own reference to the picture; -1 ends the argument
    // list.
    gtk_list_store_set(store_, &row, kLabelColumn, choices_[i].label.c_str(), kThumbnailColumn,
                       thumbnail, -1);
  }
}

// The alternative read from `value` must match the field's kind, as std::get throws on any other:
// text, choices and colours hold a string, toggles a bool, numbers a double.
void FieldControl::show(const DogProfile& profile, const ColorRGBA& breedColour) {
  showing_ = true;
  const ControlValue value = controlValue(profile, field_);
  switch (field_.kind) {
    case ControlKind::text:
      // What the user is typing stays as typed (a space after a word, a name a letter too long);
      // the profile's rules apply to what is saved.
      if (!gtk_widget_has_focus(input_)) {
        gtk_entry_set_text(GTK_ENTRY(input_), std::get<std::string>(value).c_str());
      }
      break;
    case ControlKind::toggle:
      gtk_switch_set_active(GTK_SWITCH(input_), std::get<bool>(value));
      break;
    case ControlKind::choice: {
      const std::string& current = std::get<std::string>(value);
      auto at = [&] {
        return std::find_if(choices_.begin(), choices_.end(),
                            [&](const Choice& choice) { return choice.value == current; });
      };
      // choices_ starts empty, so the first show fills the list; later it is refilled only when
      // the current value is not in it. The search is a lambda because filling replaces choices_
      // and leaves earlier iterators invalid, so the place is looked up again for the next line.
      if (at() == choices_.end()) fillChoices(current);
      gtk_combo_box_set_active(GTK_COMBO_BOX(input_), static_cast<int>(at() - choices_.begin()));
      break;
    }
    case ControlKind::whole:
      gtk_spin_button_set_value(GTK_SPIN_BUTTON(input_), std::get<double>(value));
      break;
    case ControlKind::fraction:
      gtk_range_set_value(GTK_RANGE(input_), std::get<double>(value));
      break;
    case ControlKind::colour: {
      const std::string& text = std::get<std::string>(value);
      // Text that does not parse as a colour, the empty text included, shows the breed's colour on
      // the button.
      const GdkRGBA shown = gdkColour(ColorRGBA::fromHex(text).value_or(breedColour));
      gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(input_), &shown);
      // Left to the breed, the text is empty and hints at the breed's colour.
      if (!gtk_widget_has_focus(hex_)) gtk_entry_set_text(GTK_ENTRY(hex_), text.c_str());
      // Updated even when a focused entry keeps what is being typed, because onHexLeft compares
      // against it. Once show has run with a colour taken on Enter, leaving the entry does not
      // report the same text again.
      shownHex_ = text;
      gtk_entry_set_placeholder_text(GTK_ENTRY(hex_), hexOf(gdkColour(breedColour)).c_str());
      break;
    }
  }
  showing_ = false;
}

void FieldControl::report(const ControlValue& value) {
  // The way out for every handler: a change made by show, or one with no callback set, stops here.
  if (!showing_ && changed_) changed_(field_, value);
}

void FieldControl::onEntry(GtkEditable* entry, gpointer self) {
  static_cast<FieldControl*>(self)->report(std::string(gtk_entry_get_text(GTK_ENTRY(entry))));
}

void FieldControl::onSwitch(GObject* toggle, GParamSpec*, gpointer self) {
  // gboolean is an int; the comparison makes it the bool that show expects of a toggle.
  static_cast<FieldControl*>(self)->report(gtk_switch_get_active(GTK_SWITCH(toggle)) != FALSE);
}

void FieldControl::onCombo(GtkComboBox* list, gpointer self) {
  auto* control = static_cast<FieldControl*>(self);
  const int index = gtk_combo_box_get_active(list);
  // GTK gives -1 when no row is active, as after the rows are cleared. The check comes before the
  // cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= control->choices_.size()) return;
  control->report(control->choices_[static_cast<std::size_t>(index)].value);
}

void FieldControl::onNumber(GtkWidget* input, gpointer self) {
  // Spin button and slider share this handler, and both report a double, a whole number's
  // included.
  const double value = GTK_IS_SPIN_BUTTON(input) ? gtk_spin_button_get_value(GTK_SPIN_BUTTON(input))
                                                 : gtk_range_get_value(GTK_RANGE(input));
  static_cast<FieldControl*>(self)->report(value);
}

void FieldControl::onColour(GtkColorButton* button, gpointer self) {
  GdkRGBA colour;
  gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(button), &colour);
  static_cast<FieldControl*>(self)->report(hexOf(colour));
}

void FieldControl::onBreedColour(GtkButton*, gpointer self) {
  // The empty string is how a colour is left to the breed; show then puts the breed's colour on
  // the button and in the placeholder.
  static_cast<FieldControl*>(self)->report(std::string());
}

void FieldControl::onHexTyped(GtkEntry* entry, gpointer self) {
  static_cast<FieldControl*>(self)->report(std::string(gtk_entry_get_text(entry)));
}

gboolean FieldControl::onHexLeft(GtkWidget* entry, GdkEvent*, gpointer data) {
  // Leaving the text as it was shown changes nothing.
  auto* self = static_cast<FieldControl*>(data);
  const std::string typed = gtk_entry_get_text(GTK_ENTRY(entry));
  if (typed != self->shownHex_) self->report(typed);
  // FALSE lets the entry's own focus handling run; TRUE would stop the event here.
  return FALSE;
}

}  // namespace tailwick::app
